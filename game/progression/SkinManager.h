// Keeps which skins the player owns and wears for every animal, dresses the player's animal models
// with them, draws the next skin to offer, grants new ones (upgrades, the result screen offer, the
// bonus reward) and saves them under "SkinData". A grant also makes the animal faster for the
// coming race.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/progression/SkinData.h"
#include "game/race/Animals.h"

using TextureList = std::vector<std::shared_ptr<const engine::Texture>>;

// How to dress one animal of the player's racer.
struct PlayerSkinManager {
  std::string name;
  engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  TextureList textures;                   // by skin number 0 to 3
  engine::Ref<engine::GameObject> props;  // gear worn with any skin but 0; may be absent
};

struct SkinPanelAnimal {
  std::string levelNo;
  Animals animalIndex = Animals::Leopard;
};

class SkinManager : public Singleton<SkinManager> {
 public:
  static constexpr int kSkinCount = 4;  // skin 0 and three to collect
  static constexpr int kMostOwned = 2;  // an animal owning more gets no further offer

  std::vector<PlayerSkinManager> _PlayerSkinManager;  // indexed by Animals value
  // Indexed by Animals value; the scene gives the first-run values, the stored data replaces them.
  std::vector<SkinData> _SkinData;
  engine::Ref<engine::GameObject> Monkey;
  TextureList textureLevel0, textureLevel1, textureLevel2, textureLevel3;
  std::vector<SkinPanelAnimal> _SkinPanelAnimal;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> duckMeshRenderer;
  // The message popup and its two texts.
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::ui::Text> popupTitle;
  engine::Ref<engine::ui::Text> popupContent;

  // Grants skin skinIndex to animal i, wears it, makes the animal faster for the coming race,
  // offers its next skin (or hides its button) and saves.
  void UpgradeSkin(int i, int skinIndex);
  // Draws the next skin to offer for the animal, puts its preview on the animal's upgrade button
  // and shows the button; on a bonus level it may join the bonus reward.
  void CheckSkin(int index);
  // Dresses the animal's model with the skin it wears.
  void Dress(int i);
  void ShowPopup(const std::string& title, const std::string& content);

  void start() override;

 protected:
  void OnAwake() override;

 private:
  void Load();
  void Save() const;
  // A copy of the stored records, each entry checked against the animal it stands for.
  void Repair(std::vector<SkinData> stored, const std::string& why);
};
