/*
 * Pairs each animal's model with the textures and gear it can wear. FillSkinTables writes the
 * player's rows into the skin manager and the opponents' rows into each one's upgrade manager, so
 * it needs racers whose creature models are already built. WireUpgradeButtons works on the
 * interface alone: it gives the unlock entries their preview sprites and connects presses to the
 * game manager. It adds listeners on each call, so run it once for a given set of buttons.
 */
#include "game/scenes/SkinTables.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/ui/Sprites.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/art/Shapes.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/models/CreatureSkins.h"

namespace scenes {
namespace {

constexpr int kPreviewSize = 96;
// Levels run from 0 to kMaxLevel inclusive, hence one more than the maximum.
constexpr int kOpponentLevels = UpgradeManager::kMaxLevel + 1;

// Finds the mesh whose texture changes with the skin. A null model or one without a "Body" child
// gives null, which goes into the table as it is.
engine::SkinnedMeshRenderer* BodyMesh(engine::GameObject* model) {
  if (!model) return nullptr;
  engine::Transform* body = model->transform().find("Body");
  return body ? body->gameObject().getComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

engine::GameObject* Props(engine::GameObject* model) {
  if (!model) return nullptr;
  engine::Transform* props = model->transform().find("Body/Props");
  return props ? &props->gameObject() : nullptr;
}

// The position in the list is the skin number, so textures must be added in order and none left
// out.
TextureList Skins(Animals animal, int count) {
  TextureList textures;
  for (int skin = 0; skin < count; ++skin) textures.push_back(models::CreatureSkin(animal, skin));
  return textures;
}

// A round swatch of the skin's coat: what the upgrade button shows of the skin it offers.
const engine::ui::Sprite& Preview(Animals animal, int skin) {
  // Painted once per process: every scene load asks for them again.
  static std::map<std::string, const engine::ui::Sprite*> made;
  // The name is both the key of this map and the sprite's name, so it must differ for each pair of
  // animal and skin. The map keeps only pointers to the registered sprites.
  const std::string name = std::string(AnimalName(animal)) + " skin " + std::to_string(skin);
  if (const auto found = made.find(name); found != made.end()) return *found->second;
  return *(
      made[name] = &engine::ui::Sprites::add(
          name, {kPreviewSize, kPreviewSize}, glm::vec4(0), [animal, skin](engine::ui::Raster& r) {
            // The painter captures animal and skin by value and fetches the texture itself, so it
            // depends on nothing local to Preview.
            const auto texture = models::CreatureSkin(animal, skin);
            // The dark disc reaches 0.5 and the coat painted over it 0.44, which leaves a rim of
            // 0.06, nearly 6 of the 96 pixels.
            r.fill(engine::ui::shapes::circle({0.5f, 0.5f}, 0.5f), {0.1f, 0.1f, 0.12f, 1});
            r.fillWith(engine::ui::shapes::circle({0.5f, 0.5f}, 0.44f), [&texture](glm::vec2 at) {
              if (!texture) return glm::vec4(1);
              // Maps the 0 to 1 position to a texel. At exactly 1 a texture 64 wide would give
              // column 64, so the clamp brings it back to 63, the last one.
              const int x =
                  std::clamp(int(at.x * float(texture->width())), 0, texture->width() - 1);
              const int y =
                  std::clamp(int(at.y * float(texture->height())), 0, texture->height() - 1);
              glm::vec4 colour = texture->getPixel(x, y);
              // A see-through texel would otherwise let the dark disc show in the middle of the
              // swatch.
              colour.a = 1;
              return colour;
            });
          }));
}

}  // namespace

PlayerSkinManager PlayerDressing(Animals animal, engine::GameObject* model) {
  return {std::string(AnimalName(animal)), BodyMesh(model), Skins(animal, SkinManager::kSkinCount),
          Props(model)};
}

void FillSkinTables(SkinManager& skins, const Racers& racers) {
  if (const engine::Ref<Player>& player = racers.player) {
    // Rows are appended in Animals order, so the list has to start empty for row i to belong to
    // animal i.
    skins._PlayerSkinManager.clear();
    for (int i = 0; i < kAnimalCount; ++i) {
      const auto animal = static_cast<Animals>(i);
      engine::GameObject* model = player->Model(animal);
      skins._PlayerSkinManager.push_back(PlayerDressing(animal, model));
      if (animal == Animals::Duck && model)
        for (auto* mesh : model->getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
          skins.duckMeshRenderer.emplace_back(mesh);
    }
    skins.Monkey = player->Model(Animals::Monkey);
    // The monkey's textures also go into one list per skin, each holding a single texture. There
    // are four lists, so kSkinCount may not grow past four without another one here.
    TextureList* levels[] = {&skins.textureLevel0, &skins.textureLevel1, &skins.textureLevel2,
                             &skins.textureLevel3};
    for (int s = 0; s < SkinManager::kSkinCount; ++s)
      *levels[s] = {models::CreatureSkin(Animals::Monkey, s)};
  }
  for (const engine::Ref<Enemy>& enemy : {racers.enemy1, racers.enemy2}) {
    // An opponent that is missing or has no upgrade manager is passed over, and the other one is
    // still filled.
    if (!enemy || !enemy->_UpgradeManager) continue;
    UpgradeManager& upgrades = *enemy->_UpgradeManager;
    upgrades._AnimalUpgrade.clear();
    for (int i = 0; i < UpgradeManager::kLevelCount; ++i) {
      const auto animal = static_cast<Animals>(i);
      engine::GameObject* model = enemy->Model(animal);
      // The gear comes with the first upgrade, so a raised opponent can be told at a glance.
      upgrades._AnimalUpgrade.push_back({std::string(AnimalName(animal)), BodyMesh(model),
                                         Skins(animal, kOpponentLevels), Props(model), 1});
    }
    upgrades.Monkey = enemy->Model(Animals::Monkey);
    // Three lists for levels 0 to 2. A kMaxLevel above 2 would make the loop below index past this
    // array.
    UpgradeManager::Textures* levels[] = {&upgrades.textureLevel0, &upgrades.textureLevel1,
                                          &upgrades.textureLevel2};
    // The fur only: the face keeps its own colour at every level.
    for (int l = 0; l < kOpponentLevels; ++l)
      *levels[l] = {models::CreatureSkin(Animals::Monkey, l)};
  }
}

void WireUpgradeButtons(UIManager& ui, GameManager& game) {
  // Stops at the shorter of the two, so neither extra entries nor missing ones lead to an animal
  // that does not exist.
  for (int i = 0; i < static_cast<int>(ui._UnlockManager.size()) && i < kAnimalCount; ++i) {
    UnlockManager& unlock = ui._UnlockManager[i];
    unlock._Sprite.clear();
    // Starts at 1 because skin 0 is never on offer, so entry 0 of _Sprite shows skin 1 and entry 2
    // shows skin 3.
    for (int skin = 1; skin < SkinManager::kSkinCount; ++skin)
      unlock._Sprite.push_back(&Preview(static_cast<Animals>(i), skin));
  }
  for (int i = 0; i < static_cast<int>(ui.animalUpgradeButtons.size()); ++i) {
    if (!ui.animalUpgradeButtons[i]) continue;
    // The listener holds a Ref and tests it at the press, so a button that outlives the game
    // manager does nothing. The index is copied, since the loop variable is gone by then.
    if (auto* button = ui.animalUpgradeButtons[i]->getComponent<engine::ui::Button>())
      button->onClick().addListener([flow = engine::Ref<GameManager>(game), i] {
        if (flow) flow->UpgradeAnimal(i);
      });
  }
}

}  // namespace scenes
