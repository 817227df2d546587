// The design of the level sequences (assets/design/sequences.json): per sequence the order and
// levels in which the creatures arrive, the length curve and the weights of the segment draw;
// and the builder that turns a design into the 80 levels of a sequence. The same design always
// builds the same levels.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/content/ContentJson.h"
#include "game/flow/EnvironmentType.h"
#include "game/flow/SequenceManager.h"
#include "game/race/Animals.h"

class LevelDesign {
 public:
  // From level `from` on, every `every`-th level is `shorter` segments shorter.
  struct Breather {
    int from = 0;
    int every = 0;
    int shorter = 0;
  };

  struct Sequence {
    int number = 0;
    std::string label;
    std::string about;
    std::uint64_t seed = 0;
    std::vector<Animals> animalOrder;
    std::array<int, kAnimalCount> introduce{};  // level index at which each creature arrives
    std::vector<std::pair<int, int>> segments;  // (level index, segment count), linear between
    Breather breather;
    int practiceLevels = 0;    // levels after its arrival in which a creature must appear again
    double recentWeight = 1;   // draw weight of creatures within their practice levels
    double leopardWeight = 1;  // draw weight of a plain Leopard run between challenges
  };

  int levelCount = KALDOR::SequenceManager::kLevelCount;
  std::array<std::vector<KALDOR::EnvironmentType>, kAnimalCount> environmentsFor;
  std::vector<Sequence> sequences;

  static std::filesystem::path FilePath(const std::filesystem::path& assetRoot);
  static std::optional<LevelDesign> Load(const std::filesystem::path& assetRoot,
                                         std::string& error);

  // The number of segments of `level`: the curve, less a breather's segments, at least 3.
  static int SegmentCount(const Sequence& sequence, int level);

  // Builds every level of `sequence`. Throws ContentError naming the level when no arrangement
  // of its segments meets the rules.
  KALDOR::SequenceManager Build(const Sequence& sequence) const;
};

void from_json(const Json& json, LevelDesign::Breather& breather);
void from_json(const Json& json, LevelDesign::Sequence& sequence);
void from_json(const Json& json, LevelDesign& design);
