// A level sequence: the 80 levels indexed by the stored level index, and the order in which the
// game introduces the creatures (upgrade offers and the feeding screen walk it).
#pragma once

#include <vector>

#include "game/flow/Levels.h"
#include "game/race/Animals.h"

namespace KALDOR {

struct SequenceManager {
  // Levels 0 to 5 are played once; after level 79 play goes on at level 6.
  static constexpr int kLevelCount = 80;
  static constexpr int kLoopStart = 6;

  std::vector<Levels> _Levels;
  std::vector<Animals> animalOrder;

  bool operator==(const SequenceManager&) const = default;
};

}  // namespace KALDOR
