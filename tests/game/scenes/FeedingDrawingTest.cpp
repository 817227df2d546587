// The feeding screen drawn for real in a 540 x 960 window on SDL's offscreen driver (Mesa, no
// display): the foods, the bar, the balloon and the animal in front of the turned camera. Set
// WILDSHIFT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StoredKeys.h"
#include "game/flow/UIManager.h"
#include "game/progression/FeedDate.h"
#include "game/progression/FoodManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/DrawingTest.h"

namespace {

class FeedingDrawing : public DrawingTest {
 protected:
  FeedingDrawing() : DrawingTest(540, 960) {}
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scenes::registerGameScenes(*engine_);
  }

  void Load() {
    engine_->loadSceneNow(scenes::kGameScene);
    engine_->runFrame();
  }
  engine::GameObject& find(const std::string& path) {
    return UIManager::Instance()->mainCanvas->transform().find(path)->gameObject();
  }
  // The window pixel (bottom-left origin) at a point of an element, given as fractions of it.
  glm::vec2 pixelOf(const std::string& path, glm::vec2 at = glm::vec2(0.5f)) {
    auto* rect = find(path).getComponent<engine::ui::RectTransform>();
    const auto corners = rect->worldCorners();
    return glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), at) *
           rect->canvas()->scaleFactor();
  }
  void tap(const std::string& path) {
    auto& input = engine_->system<engine::Input>();
    input.pointerDown(0, pixelOf(path));
    engine_->runFrame();
    input.pointerUp(0, pixelOf(path));
    engine_->runFrame();
  }
  static glm::ivec3 at(const engine::Image& image, glm::vec2 pixel) {
    return glm::ivec3(
        image.pixel(static_cast<int>(pixel.x), image.height - 1 - static_cast<int>(pixel.y)));
  }
  // How many pixels in a grid over an element are close to a colour.
  int countNear(const engine::Image& image, const std::string& path, glm::ivec3 color) {
    int n = 0;
    for (float y = 0.05f; y < 1; y += 0.05f)
      for (float x = 0.05f; x < 1; x += 0.05f)
        if (glm::all(glm::lessThanEqual(glm::abs(at(image, pixelOf(path, {x, y})) - color),
                                        glm::ivec3(40))))
          ++n;
    return n;
  }
};

// Leopard colours: its coat, lit or in shade.
bool Coat(glm::ivec3 p) {
  return p.r > 150 && p.g > 100 && p.b < 90 && p.r > p.b + 90;
}

TEST_F(FeedingDrawing, TheOpenScreenShowsTheFoodsTheBarTheBalloonAndTheAnimal) {
  const engine::LocalDateTime now{2026, 6, 1, 12, 0, 0, 0};
  engine_->system<engine::AppServices>().setClock([now] { return now; });
  engine::Prefs::setInt(StoredKeys::LevelCounter, 8);
  engine::Prefs::setInt(StoredKeys::AcceptTOS, 1);
  engine::Prefs::setInt(StoredKeys::Gold, 5000);
  // The leopard was fed to 40 an hour ago.
  std::vector<FeedAnimals> stored(kAnimalCount);
  stored[0] = {"Leopard",
               40,
               0,
               0,
               100,
               40,
               FeedDate::Text(engine::fromUtcSeconds(engine::utcSeconds(now) - 3600, 0))};
  engine::Prefs::setString(StoredKeys::FeedAnimals, JsonHelper::ToJson(stored, true));
  Load();
  engine_->runFrames(30);
  const engine::Image start = draw("feeding-start-page");
  EXPECT_GT(countNear(start, "MainPage/FoodButton/NotificationIcon", {238, 56, 51}), 40)
      << "the hungry badge";

  tap("MainPage/FoodButton");
  engine_->runFrames(120);
  ASSERT_TRUE(FoodManager::Instance()->isFoodManagerOpen);
  const engine::Image open = draw("feeding-open");
  EXPECT_GT(countNear(open, "FoodPanel/Food0/Picture", {200, 69, 46}), 20) << "the meat";
  EXPECT_GT(countNear(open, "FoodPanel/Food1/Picture", {100, 175, 240}), 20) << "the fish";
  EXPECT_GT(countNear(open, "FoodPanel/DialogueBalloon", {255, 255, 255}), 60) << "the balloon";
  EXPECT_GT(countNear(open, "FoodPanel/DialogueBalloon/DialogueImage", {200, 69, 46}), 20)
      << "what the leopard wants";
  // The bar is filled to 40: green to the left of its middle, dark to the right.
  const glm::ivec3 fill = at(open, pixelOf("FoodPanel/LevelSlider", {0.2f, 0.5f}));
  const glm::ivec3 empty = at(open, pixelOf("FoodPanel/LevelSlider", {0.8f, 0.5f}));
  EXPECT_GT(fill.g, fill.r + 60) << "green fill";
  EXPECT_LT(empty.r + empty.g + empty.b, 3 * 90) << "the unfilled part";
  // The leopard stands in the middle of the picture, above the bar.
  int coat = 0;
  for (int y = 380; y < 600; y += 4)
    for (int x = 170; x < 390; x += 4) coat += Coat(at(open, {x, 960 - y}));
  EXPECT_GT(coat, 300) << "the leopard in front of the camera";

  // A bought food on its way up to the animal.
  tap("FoodPanel/Food0");
  engine_->runFrames(30);
  const engine::Image flight = draw("feeding-flight");
  EXPECT_GT(countNear(flight, "FoodPanel/Food0/Picture/FlyingFood", {200, 69, 46}), 20);
}

}  // namespace
