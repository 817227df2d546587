// Every creature of the player's racer in its four skins, drawn for real in one picture on SDL's
// offscreen driver (Mesa, no display): a row per creature (its button icon first), a column per
// skin, dressed by the skin manager as a grant dresses them. The picture is written to
// tests/output/skins-sheet.png under the build folder, to be judged by eye: every skin must be
// told apart at a glance and the gear must read as gear. An opponent's levels 0 to 2 wear the same
// coats as skins 0 to 2 (gear from level 1), so the first three columns show them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/progression/SkinManager.h"
#include "game/race/Animals.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/CreatureSkins.h"
#include "game/race/models/ModelControllers.h"
#include "game/scenes/SkinTables.h"
#include "tests/support/CreatureSheet.h"

namespace {

constexpr int kSkins = SkinManager::kSkinCount;
constexpr int kBlocks = 2;  // the creatures in two blocks side by side, so the sheet stays wide
constexpr int kRows = (kAnimalCount + kBlocks - 1) / kBlocks;
constexpr int kCell = 170;  // pixels
constexpr int kIcon = 110;  // the row's button icon, left of its skins
constexpr int kGap = 30;    // between the blocks
constexpr int kBlockWidth = kIcon + kSkins * kCell;
constexpr int kWidth = kBlocks * kBlockWidth + (kBlocks - 1) * kGap;
constexpr int kHeight = kRows * kCell;
const glm::vec4 kBackground{0.55f, 0.6f, 0.65f, 1};
const glm::vec4 kPlayerCollar{0.2f, 0.85f, 0.3f, 1};

class SkinSheet : public CreatureSheet {
 protected:
  SkinSheet() : CreatureSheet(kWidth, kHeight) {}
  void SetUp() override {
    CreatureSheet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Stage(kBackground, {{35, 25, 0}, {0.6f, 0.6f, 0.6f, 1}, {0.5f, 0.5f, 0.5f, 1}});
    skins_ = &engine_->createObject("SkinManager").addComponent<SkinManager>();
    for (int i = 0; i < kAnimalCount; ++i)
      skins_->_SkinData.push_back({std::string(AnimalName(static_cast<Animals>(i))), 0, {}, 0});
  }
  // The top-left pixel of a creature's cell for a skin.
  static glm::ivec2 Cell(int animal, int skin) {
    const int block = animal / kRows;
    return {block * (kBlockWidth + kGap) + kIcon + skin * kCell, (animal % kRows) * kCell};
  }

  void PlaceIcon(Animals animal) {
    const glm::ivec2 cell = Cell(static_cast<int>(animal), 0);
    PlaceButton(animal, {cell.x - kIcon / 2.0f, cell.y + kCell / 2.0f}, 90);
  }

  // The player's model of the creature, dressed in the skin by the skin manager, sized to its
  // cell.
  void PlaceModel(Animals animal, int skin) {
    const int a = static_cast<int>(animal);
    engine::GameObject& holder =
        engine_->createObject(std::string(AnimalName(animal)) + " " + std::to_string(skin));
    engine::GameObject& model = models::BuildCreatureModel(animal, holder, {kPlayerCollar},
                                                           engine::Ref<engine::Animator>(racer_));
    model.setActive(true);
    skins_->_PlayerSkinManager.assign(kAnimalCount, {});
    skins_->_PlayerSkinManager[a] = scenes::PlayerDressing(animal, &model);
    skins_->Monkey = model;
    skins_->textureLevel0 = {models::CreatureSkin(Animals::Monkey, 0)};
    skins_->textureLevel1 = {models::CreatureSkin(Animals::Monkey, 1)};
    skins_->textureLevel2 = {models::CreatureSkin(Animals::Monkey, 2)};
    skins_->textureLevel3 = {models::CreatureSkin(Animals::Monkey, 3)};
    skins_->duckMeshRenderer.clear();
    for (auto* mesh : model.getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
      skins_->duckMeshRenderer.emplace_back(mesh);
    skins_->_SkinData[a].currentSkin = skin;
    skins_->Dress(a);
    const glm::ivec2 cell = Cell(a, skin);
    Fit(holder, {cell.x + kCell / 2.0f, cell.y + kCell / 2.0f}, 0.8f * kCell);
  }

  engine::Image Draw() { return DrawSheet(); }

  SkinManager* skins_ = nullptr;
};

// How far apart two cells' pictures are, on average over the pixels where either shows its model:
// the models of a creature stand alike in their cells, so the difference is the coat alone.
float Difference(const engine::Image& image, glm::ivec2 one, glm::ivec2 other) {
  const glm::vec3 background = glm::vec3(kBackground) * 255.0f;
  float sum = 0;
  int count = 0;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const glm::vec3 a = glm::vec3(glm::ivec3(image.pixel(one.x + x, one.y + y)));
      const glm::vec3 b = glm::vec3(glm::ivec3(image.pixel(other.x + x, other.y + y)));
      if (glm::distance(a, background) < 16 && glm::distance(b, background) < 16) continue;
      sum += glm::distance(a, b);
      ++count;
    }
  return count ? sum / static_cast<float>(count) : 0;
}

TEST_F(SkinSheet, EveryCreatureWearsFourLooksOfItsOwn) {
  for (int i = 0; i < kAnimalCount; ++i) {
    PlaceIcon(static_cast<Animals>(i));
    for (int skin = 0; skin < kSkins; ++skin) PlaceModel(static_cast<Animals>(i), skin);
  }
  const engine::Image sheet = Draw();
  ASSERT_EQ(sheet.width, kWidth);
  const std::filesystem::path out = std::filesystem::path(TEST_OUTPUT_DIR) / "skins-sheet.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_TRUE(engine::writePng(out, sheet)) << out;

  // The dressing reaches every model: no two cells of a creature come out alike.
  for (int i = 0; i < kAnimalCount; ++i) {
    SCOPED_TRACE(AnimalName(static_cast<Animals>(i)));
    for (int s = 0; s < kSkins; ++s)
      for (int t = s + 1; t < kSkins; ++t)
        EXPECT_GT(Difference(sheet, Cell(i, s), Cell(i, t)), 40) << "skins " << s << " and " << t;
  }
}

}  // namespace
