// An opponent racer's animal upgrade levels (0 to 2 per animal): raised at fixed points of the
// player's progress, stored under the opponent's own key, and shown on the animal's model (its
// texture for the level, gear from a given level on). The speed the levels give is added by the
// opponent when it starts (half a level, rounded down, on its first eight creatures).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

// How one animal of an opponent shows its level.
struct AnimalUpgrade {
  std::string name;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  std::vector<std::shared_ptr<const engine::Texture>> textures;  // by level 0 to 2
  engine::Ref<engine::GameObject> props;                         // may be absent
  int propsActiveLevel = 1;
};

class UpgradeManager : public engine::Component {
 public:
  static constexpr int kLevelCount = 10;  // Leopard to Gorilla
  static constexpr int kMaxLevel = 2;

  using Textures = std::vector<std::shared_ptr<const engine::Texture>>;

  std::vector<AnimalUpgrade> _AnimalUpgrade;  // indexed by Animals value
  std::vector<int> animalSkinLevel = std::vector<int>(kLevelCount, 0);
  engine::Ref<engine::GameObject> Monkey;
  // The monkey's two materials at levels 0, 1 and 2.
  Textures textureLevel0, textureLevel1, textureLevel2;

  // Raises one animal's level by one, stores the levels under the key and dresses the animal; a
  // level past the top is ignored and not stored.
  void UpgradeAnimal(int index, const std::string& playerPrefs);
  // Loads the levels stored under the key (ten zeros when absent, each read in range) and dresses
  // every animal for its level; an opponent calls it when it starts.
  void GetAnimalUpgrade(const std::string& playerPrefs);

 private:
  void Dress(int index, int level);
};
