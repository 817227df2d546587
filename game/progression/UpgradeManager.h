// An opponent racer's animal upgrade levels (0 to 2 per animal): raised at fixed points of the
// player's progress, stored under the opponent's own key, and shown as the animal's texture.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

class UpgradeManager : public engine::Component {
 public:
  static constexpr int kLevelCount = 10;  // Leopard to Gorilla
  static constexpr int kMaxLevel = 2;

  std::vector<int> animalSkinLevel = std::vector<int>(kLevelCount, 0);

  // Raises one animal's level by one and stores the levels under the key; a level past the top is
  // ignored and not stored.
  void UpgradeAnimal(int index, const std::string& playerPrefs);
  // Loads the levels stored under the key (ten zeros when absent); an opponent calls it when it
  // starts, so that its next upgrade builds on the stored levels.
  void GetAnimalUpgrade(const std::string& playerPrefs);
};
