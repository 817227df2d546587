// A level sequence: the 80 levels indexed by the stored level index, and the order in which the
// game introduces the creatures (upgrade offers and the feeding screen walk it). It is an asset,
// loaded by path ("Sequence/Sequence 1"); a copy holds the same levels but is an asset of its own.
#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "game/flow/Levels.h"
#include "game/race/Animals.h"

namespace KALDOR {

struct SequenceManager : engine::Asset {
  static constexpr const char* assetType = "KALDOR.SequenceManager";
  // Levels 0 to 5 are played once; after level 79 play goes on at level 6.
  static constexpr int kLevelCount = 80;
  static constexpr int kLoopStart = 6;

  std::vector<Levels> _Levels;
  std::vector<Animals> animalOrder;

  SequenceManager() = default;
  SequenceManager(const SequenceManager& other)
      : engine::Asset(), _Levels(other._Levels), animalOrder(other.animalOrder) {}
  SequenceManager& operator=(const SequenceManager& other) {
    _Levels = other._Levels;
    animalOrder = other.animalOrder;
    return *this;
  }

  bool operator==(const SequenceManager& other) const {
    return _Levels == other._Levels && animalOrder == other.animalOrder;
  }
};

}  // namespace KALDOR
