// The reward kinds of a rewarded video; the ad service pays each to the part of the game that owns
// it.
#pragma once

#include "game/core/EnumNames.h"

enum class RVtype : int {
  Revive = 0,
  DoubleCoins = 1,
  ClaimAnimal = 2,
  UnlockSkin = 3,
  MysteryFood = 4,
  ClaimSkin = 5,
  BonusClaimReward = 6,
  BonusPlayReward = 7,
};

inline constexpr int kRVtypeCount = 8;
inline constexpr EnumNames<RVtype, kRVtypeCount> kRVtypeNames{
    {"Revive", "DoubleCoins", "ClaimAnimal", "UnlockSkin", "MysteryFood", "ClaimSkin",
     "BonusClaimReward", "BonusPlayReward"}};
