// The developer login and the log console drawn for real in a 540 x 960 window on SDL's offscreen
// driver (Mesa, no display). Set WILDSHIFT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/Configuration.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/StoredKeys.h"
#include "game/flow/UIManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/DrawingTest.h"

namespace {

class DevPanelsDrawing : public DrawingTest {
 protected:
  DevPanelsDrawing() : DrawingTest(540, 960) {}
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_->system<engine::Configuration>().set("dev_password", "Right-Pass-1234", true);
    scenes::registerGameScenes(*engine_);
    engine_->loadSceneNow(scenes::kGameScene);
    engine_->runFrame();
  }

  engine::Input& input() { return engine_->system<engine::Input>(); }
  engine::GameObject& find(const std::string& path) {
    return UIManager::Instance()->mainCanvas->transform().find(path)->gameObject();
  }
  // The window pixel (bottom-left origin) at a point of an element, given as fractions of it.
  glm::vec2 pixelOf(const std::string& path, glm::vec2 at = glm::vec2(0.5f)) {
    auto* rect = find(path).getComponent<engine::ui::RectTransform>();
    const auto corners = rect->worldCorners();
    const glm::vec2 world = glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), at);
    return world * rect->canvas()->scaleFactor();
  }
  void tap(const std::string& path) {
    input().pointerDown(0, pixelOf(path));
    engine_->runFrame();
    input().pointerUp(0, pixelOf(path));
    engine_->runFrame();
  }
  // The picture's pixel under a window pixel.
  static glm::ivec4 at(const engine::Image& image, glm::vec2 pixel) {
    return glm::ivec4(
        image.pixel(static_cast<int>(pixel.x), image.height - 1 - static_cast<int>(pixel.y)));
  }
  // How many pixels of a horizontal strip through an element are close to a colour.
  int countNear(const engine::Image& image, const std::string& path, float y, glm::ivec3 color) {
    int n = 0;
    for (float x = 0; x <= 1; x += 0.005f) {
      const glm::ivec3 p(at(image, pixelOf(path, {x, y})));
      if (glm::all(glm::lessThanEqual(glm::abs(p - color), glm::ivec3(40)))) ++n;
    }
    return n;
  }
};

constexpr glm::ivec3 kCream{255, 247, 230};
constexpr glm::ivec3 kInk{31, 33, 46};

TEST_F(DevPanelsDrawing, TheLoginPanelMasksThePassword) {
  input().keyDown(engine::Key::f2);
  engine_->runFrames(5 * 60 + 2);
  input().keyUp(engine::Key::f2);
  ASSERT_TRUE(find("DeveloperLogin").activeSelf());
  tap("DeveloperLogin/Card/Password");
  input().text("Right-Pass-1234");
  engine_->runFrame();
  const engine::Image image = draw("developer-login");

  // The field's plate with dark marks on it: the masked text, which reads as asterisks.
  const std::string field = "DeveloperLogin/Card/Password";
  EXPECT_GT(countNear(image, field, 0.5f, kCream), 40);
  EXPECT_GT(countNear(image, field, 0.5f, kInk), 5) << "the typed text shows";
  // Asterisks sit high in the line: below them, where the letters' feet would be, only the caret.
  EXPECT_LE(countNear(image, field, 0.3f, kInk), 1);
}

TEST_F(DevPanelsDrawing, TheLogConsoleShowsItsLinesOverTheGame) {
  auto& console = engine_->system<engine::LogConsole>();
  console.clear();
  for (int i = 1; i <= 30; ++i)
    engine::Log::write(i % 10 == 0 ? engine::LogLevel::warning : engine::LogLevel::info,
                       "Console line " + std::to_string(i) +
                           ": the quick brown fox jumps over "
                           "the lazy dog and keeps running far beyond the edge of the window");
  console.open();
  engine_->runFrame();
  const engine::Image image = draw("log-console");

  const glm::ivec3 card(at(image, pixelOf("LogConsole/Window/Card", {0.02f, 0.5f})));
  EXPECT_LT(card.r + card.g + card.b, 3 * 40) << "the console's dark card";
  for (int row : {0, 24})
    EXPECT_GT(countNear(image, "LogConsole/Window/Card/Lines/Row" + std::to_string(row), 0.5f,
                        {220, 224, 235}),
              3)
        << "row " << row << " has text";
  // Long lines are cut inside the card.
  const glm::ivec3 edge(at(image, pixelOf("LogConsole/Window/Card", {0.995f, 0.5f})));
  EXPECT_LT(edge.r + edge.g + edge.b, 3 * 40);
}

}  // namespace
