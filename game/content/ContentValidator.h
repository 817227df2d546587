// Checks the authored content against every rule the game relies on: the shape of the level
// sequences and the rules their levels are designed by, the structure the racers expect of the
// segment templates (tutorial trigger, surface and respawn triggers, gap poles and catchers,
// trunk bridges, branches, obstacle variants, hunters, coins), the environment and material
// tables, the racer tuning and the fairness of every level, the bonus courses and the props.
// Each fault names the file and the place: "Sequence/Sequence 2: level 17 segment 3: ...".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentSet.h"

class ContentValidator {
 public:
  // The reaction delay of an opponent at its quickest: 0.75 of its transform time of 1 second.
  static constexpr double kQuickestReaction = 0.75;
  // The upgrade the opponents reach on their first eight creatures (level 2 gives +1).
  static constexpr double kOpponentUpgrade = 1.0;

  // Every fault of the set; empty when the content is sound.
  static std::vector<std::string> Check(const ContentSet& content);

  // Loads the content under the asset root and checks it; unreadable files are faults too.
  static std::vector<std::string> Validate(const std::filesystem::path& assetRoot);
};
