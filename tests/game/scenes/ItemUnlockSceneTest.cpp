// The item unlock scene drawn for real: in a 540 x 960 window on SDL's offscreen driver, tapped
// half way and all the way to an unlock; and the app started in it by name under a virtual X
// display. Set WILDSHIFT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/DrawingTest.h"
#include "tests/support/ReadPng.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFillFrames = 60;
constexpr glm::ivec3 kInk{31, 33, 46};

class ItemUnlockSceneDrawing : public DrawingTest {
 protected:
  ItemUnlockSceneDrawing() : DrawingTest(540, 960) {}
  void SetUp() override {
    DrawingTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scenes::registerGameScenes(*engine_);
    engine_->loadSceneNow(scenes::kItemUnlockScene);
    engine_->runFrame();
  }

  engine::ui::RectTransform* rect(const std::string& path) {
    engine::Transform* found = engine_->find("Canvas")->transform().find(path);
    return found ? found->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
  }
  // The window pixel (bottom-left origin) at a point of an element, given as fractions of it.
  glm::vec2 pixelOf(const std::string& path, glm::vec2 at) {
    const auto corners = rect(path)->worldCorners();
    const glm::vec2 world = glm::mix(glm::vec2(corners[0]), glm::vec2(corners[2]), at);
    return world * rect(path)->canvas()->scaleFactor();
  }
  // Taps the award button and lets the fill run its second.
  void award() {
    auto& input = engine_->system<engine::Input>();
    input.pointerDown(0, pixelOf("Award", glm::vec2(0.5f)));
    engine_->runFrame();
    input.pointerUp(0, pixelOf("Award", glm::vec2(0.5f)));
    engine_->runFrames(kFillFrames + 1);
  }
  // Pixels of a band of an element (fractions of its height) close to a colour: pure black is the
  // part of the item's silhouette not yet filled, or the letters of the built texts.
  int countNear(const engine::Image& image, const std::string& path, float from, float to,
                glm::ivec3 color = glm::ivec3(0)) {
    int n = 0;
    for (float y = from; y < to; y += 0.02f)
      for (float x = 0; x <= 1; x += 0.02f) {
        const glm::vec2 p = pixelOf(path, {x, y});
        const glm::ivec4 c(image.pixel(static_cast<int>(p.x), image.height - 1 - int(p.y)));
        if (glm::all(glm::lessThanEqual(glm::abs(glm::ivec3(c) - color), glm::ivec3(8)))) ++n;
      }
    return n;
  }
};

TEST_F(ItemUnlockSceneDrawing, TheItemFillsFromTheBottomAndIsAnnouncedWhenFull) {
  const engine::Image start = draw("item-unlock-start");
  ASSERT_NE(rect("NewItem"), nullptr) << "the scene opens on the first item";
  EXPECT_GT(countNear(start, "NewItem", 0, 0.45f), 100) << "a black silhouette";
  award();
  award();
  const engine::Image half = draw("item-unlock-half");
  // Half filled: the silhouette's top half is still black, its bottom half in colour.
  const int top = countNear(half, "NewItem", 0.55f, 1);
  EXPECT_GT(top, 100);
  EXPECT_LT(countNear(half, "NewItem", 0, 0.45f), top / 20);
  EXPECT_EQ(countNear(half, "TitleText", 0, 1), 0) << "no title yet";
  EXPECT_GT(countNear(half, "ProgressText", 0, 1), 0) << "PROGRESS : 50%";
  EXPECT_EQ(engine::Prefs::getInt("Shark"), 50);

  award();
  award();
  const engine::Image full = draw("item-unlock-full");
  EXPECT_LT(countNear(full, "NewItem", 0, 1), top / 20) << "all in colour";
  EXPECT_GT(countNear(full, "TitleText", 0, 1), 0) << "SHARK UNLOCKED";
  EXPECT_GT(countNear(full, "Unlocked", 0, 1, kInk), 0) << "the scene heard the event";
  EXPECT_EQ(engine::Prefs::getInt("Shark"), 100);
}

// The app starts in the scene by name under a virtual X display and opens on the progress the
// data folder holds: the shark half filled, over the green award button.
TEST(ItemUnlockScene, TheAppStartsInItByNameUnderXvfb) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  TempFolder data;
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    store.setInt("Shark", 50);
  }
  const std::string shot = (data.path() / "item-unlock.png").string();
  const std::string command = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1080x1920x24' " +
                              std::string(WILDSHIFT_EXE) + " --scene item-unlock --screenshot '" +
                              shot + "' --screenshot-at 1.5 --data-dir '" + data.path().string() +
                              "' > '" + (data.path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (data.path() / "out.txt");
  if (const char* dir = std::getenv("WILDSHIFT_SCREENSHOT_DIR"))
    std::filesystem::copy_file(shot, std::filesystem::path(dir) / "item-unlock-app.png",
                               std::filesystem::copy_options::overwrite_existing);

  const engine::Image png = ReadPng(shot);
  const int w = png.width, h = png.height;
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  auto at = [&](int x, int y) { return glm::ivec3(png.pixel(x, y)); };
  // The item's picture: 160 canvas units square in the middle, 80 pixels in this window.
  auto black = [&](int fromY, int toY) {
    int n = 0;
    for (int y = fromY; y < toY; ++y)
      for (int x = w / 2 - 40; x < w / 2 + 40; ++x)
        n += glm::all(glm::lessThan(at(x, y), glm::ivec3(8)));
    return n;
  };
  const int top = black(h / 2 - 40, h / 2 - 2);
  EXPECT_GT(top, 300) << "the top half still black";
  EXPECT_LT(black(h / 2 + 2, h / 2 + 40), top / 20) << "the bottom half in colour";
  const glm::ivec3 button = at(w / 2 - 80, h - 150);  // the button's face, beside its caption
  EXPECT_GT(button.g, button.r + 40) << "green";
}

}  // namespace
