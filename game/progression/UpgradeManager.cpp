/*
 * Keeps an opponent's upgrade levels and shows them on its models. GetAnimalUpgrade replaces the
 * level array with the stored one and dresses all ten animals; UpgradeAnimal then raises one
 * entry, stores the whole array and dresses that animal alone.
 */
#include "game/progression/UpgradeManager.h"

#include "engine/core/Log.h"
#include "game/core/StoredSettings.h"

namespace {

constexpr int kMonkey = 4;

void SetMainTexture(engine::Renderer* renderer, size_t slot,
                    const std::shared_ptr<const engine::Texture>& texture) {
  if (!renderer || !texture || slot >= renderer->sharedMaterials().size()) return;
  if (const auto& material = renderer->sharedMaterials()[slot]) material->setMainTexture(texture);
}

}  // namespace

void UpgradeManager::UpgradeAnimal(int index, const std::string& playerPrefs) {
  if (index < 0 || index >= static_cast<int>(animalSkinLevel.size())) {
    engine::Log::warning("UpgradeManager: no upgrade level for animal " + std::to_string(index));
    return;
  }
  const int level = ++animalSkinLevel[index];
  // At level 2 the increment gives 3, so the level is put back to 2 and nothing is stored or
  // dressed again.
  if (level > kMaxLevel) {
    animalSkinLevel[index] = kMaxLevel;
    return;
  }
  StoredSettings::SetIntArray(playerPrefs, animalSkinLevel);
  Dress(index, level);
  if (index < static_cast<int>(_AnimalUpgrade.size())) {
    const AnimalUpgrade& upgrade = _AnimalUpgrade[index];
    // Equality is enough here because levels rise one at a time. Loading needs >= instead: gear
    // due at level 1 must also appear when the stored level is already 2.
    if (upgrade.props && upgrade.propsActiveLevel == level) upgrade.props->setActive(true);
  }
}

void UpgradeManager::GetAnimalUpgrade(const std::string& playerPrefs) {
  animalSkinLevel = StoredSettings::GetIntArrayInRange(playerPrefs, 0, kLevelCount, 0, kMaxLevel);
  // Forces exactly ten entries, which the loop below relies on when it indexes the array.
  animalSkinLevel.resize(kLevelCount, 0);
  for (int i = 0; i < kLevelCount; ++i) {
    Dress(i, animalSkinLevel[i]);
    if (i < static_cast<int>(_AnimalUpgrade.size())) {
      const AnimalUpgrade& upgrade = _AnimalUpgrade[i];
      if (upgrade.props && animalSkinLevel[i] >= upgrade.propsActiveLevel)
        upgrade.props->setActive(true);
    }
  }
}

void UpgradeManager::Dress(int index, int level) {
  if (level < 0 || level > kMaxLevel) return;
  // The monkey is handled before the _AnimalUpgrade bound because its textures come from the level
  // fields, two materials per level.
  if (index == kMonkey) {
    const Textures* levels[] = {&textureLevel0, &textureLevel1, &textureLevel2};
    engine::SkinnedMeshRenderer* mesh =
        Monkey ? Monkey->getComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    for (size_t m = 0; m < 2 && m < levels[level]->size(); ++m)
      SetMainTexture(mesh, m, (*levels[level])[m]);
    return;
  }
  if (index >= static_cast<int>(_AnimalUpgrade.size())) return;
  const AnimalUpgrade& upgrade = _AnimalUpgrade[index];
  if (static_cast<size_t>(level) < upgrade.textures.size())
    SetMainTexture(upgrade.skinnedMeshRenderer.get(), 0, upgrade.textures[level]);
}
