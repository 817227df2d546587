// Every creature's animal button beside its model, drawn for real in one picture on SDL's
// offscreen driver (Mesa, no display): the button must show the creature the racer turns into.
// The picture is checked for colour here; set WILDSHIFT_SCREENSHOT_DIR to keep it and judge the
// silhouettes by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "game/race/Animals.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/ModelControllers.h"
#include "tests/support/CreatureSheet.h"

namespace {

constexpr int kColumns = 5;
constexpr int kCell = 240;  // pixels: the button on the left half, the model on the right
constexpr int kWidth = kColumns * kCell;
constexpr int kHeight = 3 * kCell;
const glm::vec4 kBackground{0.5f, 0.5f, 0.5f, 1};

class IconSheet : public CreatureSheet {
 protected:
  IconSheet() : CreatureSheet(kWidth, kHeight) {}
  void SetUp() override {
    CreatureSheet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Light from behind the camera, so every model shows its coat about as painted.
    Stage(kBackground, {{30, 20, 0}, {0.55f, 0.55f, 0.55f, 1}, {0.55f, 0.55f, 0.55f, 1}});
  }
  // The top-left pixel of a creature's cell.
  static glm::ivec2 Cell(int index) {
    return {(index % kColumns) * kCell, (index / kColumns) * kCell};
  }

  void PlaceButton(Animals animal) {
    const glm::ivec2 cell = Cell(static_cast<int>(animal));
    CreatureSheet::PlaceButton(animal, {cell.x + kCell / 4.0f, cell.y + kCell / 2.0f}, 100);
  }

  // The model in the right half of its cell, sized to the cell and drawn unlit.
  void PlaceModel(Animals animal) {
    engine::GameObject& holder = engine_->createObject(std::string(AnimalName(animal)));
    engine::GameObject& model =
        models::BuildCreatureModel(animal, holder, {}, engine::Ref<engine::Animator>(racer_));
    model.setActive(true);
    // Unlit, every part shows the colour it is painted, as the buttons do.
    for (engine::Renderer* r : holder.getComponentsInChildren<engine::Renderer>())
      for (const auto& material : r->materials())
        material->setShader(engine::Material::Shader::unlit);
    const glm::ivec2 cell = Cell(static_cast<int>(animal));
    Fit(holder, {cell.x + 0.72f * kCell, cell.y + kCell / 2.0f}, 0.42f * kCell);
  }

  engine::Image Draw() { return DrawSheet("icon-sheet"); }
};

// The colours most of a region's creature pixels share, the commonest first: pixels are sorted
// into coarse bins, and each of the fullest bins gives its mean. Left out: the background, the
// button's plate and white (eyes, muzzles, highlights).
std::vector<glm::vec3> MainColours(const engine::Image& image, glm::ivec2 from, glm::ivec2 size,
                                   const glm::vec3& plate, size_t count) {
  std::map<int, std::pair<int, glm::vec3>> bins;
  for (int y = from.y; y < from.y + size.y; ++y)
    for (int x = from.x; x < from.x + size.x; ++x) {
      const glm::vec3 c = glm::vec3(glm::ivec3(image.pixel(x, y)));
      if (glm::distance(c, glm::vec3(kBackground) * 255.0f) < 12 || glm::distance(c, plate) < 24 ||
          glm::all(glm::greaterThan(c, glm::vec3(225))))
        continue;
      const glm::ivec3 bin = glm::ivec3(c) / 40;
      auto& [n, sum] = bins[(bin.r * 8 + bin.g) * 8 + bin.b];
      ++n;
      sum += c;
    }
  std::vector<std::pair<int, glm::vec3>> fullest(bins.size());
  std::transform(bins.begin(), bins.end(), fullest.begin(), [](const auto& bin) {
    return std::pair{bin.second.first, bin.second.second / static_cast<float>(bin.second.first)};
  });
  std::sort(fullest.begin(), fullest.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<glm::vec3> colours;
  for (size_t i = 0; i < std::min(count, fullest.size()); ++i) colours.push_back(fullest[i].second);
  return colours;
}

std::string Rgb(const glm::vec3& c) {
  return "(" + std::to_string(std::lround(c.r)) + ", " + std::to_string(std::lround(c.g)) + ", " +
         std::to_string(std::lround(c.b)) + ")";
}

TEST_F(IconSheet, EveryButtonShowsItsModelsColours) {
  for (int i = 0; i < kAnimalCount; ++i) {
    PlaceButton(static_cast<Animals>(i));
    PlaceModel(static_cast<Animals>(i));
  }
  const engine::Image sheet = Draw();
  ASSERT_EQ(sheet.width, kWidth);

  // The button's plate: the colour at its middle left edge.
  const glm::ivec2 plateAt = Cell(0) + glm::ivec2(kCell / 4 - 46, kCell / 2);
  const glm::vec3 plate = glm::vec3(glm::ivec3(sheet.pixel(plateAt.x, plateAt.y)));
  for (int i = 0; i < kAnimalCount; ++i) {
    const auto animal = static_cast<Animals>(i);
    SCOPED_TRACE(AnimalName(animal));
    const glm::ivec2 cell = Cell(i);
    const std::vector<glm::vec3> icon =
        MainColours(sheet, cell + glm::ivec2(kCell / 4 - 40, kCell / 2 - 40), {80, 80}, plate, 1);
    const std::vector<glm::vec3> model = MainColours(sheet, cell + glm::ivec2(kCell / 2, kCell / 4),
                                                     {kCell / 2, kCell / 2}, plate, 2);
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_FALSE(model.empty());
    // The button's main colour is one of the model's two main ones (a face on the button may be
    // the model's belly colour).
    float nearest = 1000;
    for (const glm::vec3& colour : model)
      nearest = std::min(nearest, glm::distance(icon[0], colour));
    EXPECT_LT(nearest, 60) << "button " << Rgb(icon[0]) << ", model " << Rgb(model[0])
                           << (model.size() > 1 ? " and " + Rgb(model[1]) : "");
  }
}

}  // namespace
