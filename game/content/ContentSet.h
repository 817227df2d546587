// Every authored content file, loaded from one asset root: the level sequences, the segment
// templates, the environment and material tables, the racer tuning, the bonus courses and the
// props. The validator checks a set; tests build small sets in memory.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/content/EnvironmentTable.h"
#include "game/content/LayoutNode.h"
#include "game/content/MaterialTable.h"
#include "game/content/SegmentLayout.h"
#include "game/flow/SequenceManager.h"
#include "game/race/Animals.h"
#include "game/race/RacerTuning.h"

struct ContentSet {
  static constexpr int kBonusCourseCount = 3;
  // The props the game places by name: the javelin template, the replacement trunk bridge, the
  // finish line and the start area.
  static constexpr std::array<const char*, 4> kPropNames = {"Javelin", "TrunkBridge", "FinishLine",
                                                            "StartLine"};

  template <typename T>
  struct Named {
    std::string name;  // the asset name used in messages: "Sequence/Sequence 2", "bonus/Bonus0"
    T value;
  };

  std::vector<Named<KALDOR::SequenceManager>> sequences;
  std::array<std::optional<SegmentLayout>, kAnimalCount> segments;
  std::optional<EnvironmentTable> environments;
  std::optional<MaterialTable> materials;
  std::optional<RacerTuning> tuning;
  std::vector<Named<LayoutNode>> bonusCourses;
  std::vector<Named<LayoutNode>> props;
  // One line per file that could not be read.
  std::vector<std::string> loadFaults;

  static std::string BonusAssetName(int number);              // "bonus/Bonus0"
  static std::string PropAssetName(const std::string& prop);  // "props/Javelin"

  // Reads everything under the asset root; what cannot be read is left out and named in
  // `loadFaults`.
  static ContentSet Load(const std::filesystem::path& assetRoot);
  // All but the level sequences and the bonus courses: what every scene load builds from. The
  // game reads a sequence as an asset of its own, and a bonus course when it is first played
  // (LoadBonusCourse), so parsing them all here would be wasted.
  static ContentSet LoadForPlay(const std::filesystem::path& assetRoot);
  // Bonus course `number` (0 to kBonusCourseCount - 1); nothing, with the reason in error, when it
  // cannot be read.
  static std::optional<LayoutNode> LoadBonusCourse(const std::filesystem::path& assetRoot,
                                                   int number, std::string& error);

  const LayoutNode* Prop(const std::string& prop) const;
};
