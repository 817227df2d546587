// The racers' creature values (assets/tuning/racers.json): per racer (player, first and second
// opponent) the speeds and scale of each creature in `Animals` order, its lane, and the player's
// marker heights and touch-pad sensitivity. The scene builder fills each racer's `_Creatures`.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ContentJson.h"
#include "game/race/Animals.h"
#include "game/race/CharacterType.h"

struct RacerTuning {
  // An opponent's stored upgrades raise the speeds of its first eight creatures, Leopard to Bull.
  static constexpr int kUpgradedCreatures = 8;

  struct Creature {
    std::string name;
    float defaultSpeed = 0.0f;   // on the surface that suits the creature
    float decreaseSpeed = 0.0f;  // everywhere else
    float scale = 1.0f;

    bool operator==(const Creature&) const = default;
  };

  struct Racer {
    std::string racer;  // "player", "enemy1" or "enemy2"
    CharacterType _CharacterType = CharacterType::player;
    int enemyIndex = 0;  // 1 or 2 for the opponents
    float lane = 0.0f;   // x of the racer's lane
    float sensitivity = 0.0f;
    std::array<float, kAnimalCount> pos{};  // the player's marker height per creature
    std::vector<Creature> _Creatures;       // indexed by Animals value

    bool operator==(const Racer&) const = default;
  };

  std::vector<Racer> racers;

  const Racer* Find(const std::string& racer) const;
};

void from_json(const Json& json, RacerTuning::Creature& creature);
void from_json(const Json& json, RacerTuning::Racer& racer);
void from_json(const Json& json, RacerTuning& tuning);

namespace content {

inline constexpr const char* kRacerTuningAsset = "tuning/racers";

std::optional<RacerTuning> LoadRacerTuning(const std::filesystem::path& assetRoot,
                                           std::string& error);

}  // namespace content
