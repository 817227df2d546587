// The player's skins of one animal, as stored: the skin worn, the skins owned in the order they
// were obtained, and the skin currently on offer.
#pragma once

#include <string>
#include <vector>

#include "game/core/JsonHelper.h"

struct SkinData {
  std::string name;
  int currentSkin = 0;
  std::vector<int> unlockSkin;
  int upgradeSkinIndex = 0;
};

JSON_RECORD(SkinData, name, currentSkin, unlockSkin, upgradeSkinIndex)
