/*
 * Reads the racers' tuning from JSON into RacerTuning. LoadRacerTuning opens the file and converts
 * it from the top down, tuning to racers to creatures, through the from_json overloads, and Find
 * then looks up one racer by its name.
 */
#include "game/race/RacerTuning.h"

// With duplicate names the first entry wins. The pointer leads into racers, so it must not outlive
// the tuning or a change to that list.
const RacerTuning::Racer* RacerTuning::Find(const std::string& racer) const {
  for (const Racer& entry : racers) {
    if (entry.racer == racer) return &entry;
  }
  return nullptr;
}

void from_json(const Json& json, RacerTuning::Creature& creature) {
  creature.name = content::Get<std::string>(json, "name");
  creature.defaultSpeed = content::Get<float>(json, "defaultSpeed");
  creature.decreaseSpeed = content::Get<float>(json, "decreaseSpeed");
  creature.scale = content::Get<float>(json, "scale");
}

void from_json(const Json& json, RacerTuning::Racer& racer) {
  racer.racer = content::Get<std::string>(json, "racer");
  const auto type = content::Get<std::string>(json, "_CharacterType");
  // An unknown kind is an error, not a silent fall back to the player.
  const auto found = CharacterTypeFromName(type);
  if (!found) throw ContentError("_CharacterType", "unknown racer kind \"" + type + "\"");
  racer._CharacterType = *found;
  racer.enemyIndex = content::GetOr<int>(json, "enemyIndex", 0);
  racer.lane = content::Get<float>(json, "lane");
  racer.sensitivity = content::GetOr<float>(json, "sensitivity", 0.0f);
  // Without "pos" the heights stay 0; with it, a height is read for each of the kAnimalCount
  // names.
  if (content::Has(json, "pos")) {
    const Json& heights = json.at("pos");
    content::Within("pos", [&] {
      for (int i = 0; i < kAnimalCount; ++i) {
        racer.pos[i] = content::Get<float>(heights, AnimalName(static_cast<Animals>(i)));
      }
    });
  }
  racer._Creatures = content::GetItems<RacerTuning::Creature>(json, "_Creatures");
}

void from_json(const Json& json, RacerTuning& tuning) {
  tuning.racers = content::GetItems<RacerTuning::Racer>(json, "racers");
}

namespace content {

std::optional<RacerTuning> LoadRacerTuning(const std::filesystem::path& assetRoot,
                                           std::string& error) {
  // The path becomes tuning/racers.json under assetRoot.
  return LoadJson(assetRoot / (std::string(kRacerTuningAsset) + ".json"), kRacerTuningAsset, error,
                  [](const Json& json) { return json.get<RacerTuning>(); });
}

}  // namespace content
