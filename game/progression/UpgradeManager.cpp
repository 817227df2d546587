#include "game/progression/UpgradeManager.h"

#include "engine/core/Log.h"
#include "game/core/StoredSettings.h"

void UpgradeManager::UpgradeAnimal(int index, const std::string& playerPrefs) {
  if (index < 0 || index >= static_cast<int>(animalSkinLevel.size())) {
    engine::Log::warning("UpgradeManager: no upgrade level for animal " + std::to_string(index));
    return;
  }
  const int level = ++animalSkinLevel[index];
  if (level > kMaxLevel) return;
  StoredSettings::SetIntArray(playerPrefs, animalSkinLevel);
}

void UpgradeManager::GetAnimalUpgrade(const std::string& playerPrefs) {
  animalSkinLevel = StoredSettings::GetIntArrayInRange(playerPrefs, 0, kLevelCount, 0, kMaxLevel);
  animalSkinLevel.resize(kLevelCount, 0);
}
