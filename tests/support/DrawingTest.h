// A test that draws what a person would see: the offscreen window, a settings store in a fresh
// folder, and an engine whose renderer draws the UI over the scene. A fixture derives from it with
// its window size and builds its own scene after this set-up:
//
//   class PanelDrawing : public DrawingTest {
//    protected:
//     PanelDrawing() : DrawingTest(540, 960) {}
//     void SetUp() override {
//       DrawingTest::SetUp();
//       if (IsSkipped() || HasFatalFailure()) return;  // no window: nothing else may run
//       scenes::registerGameScenes(*engine_);
//     }
//   };
//
// The UI renderer is made once the window's GL context exists, and everything goes in the reverse
// order at the end; the console log is off while a drawing test runs (its pictures say enough).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Image.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/draw/UiRenderer.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/TempFolder.h"

class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest(int width, int height) : width_(width), height_(height) {}

  void SetUp() override {
    window_ = OpenOffscreenWindow(width_, height_);
    if (!window_) {
      if (MaySkipWithoutOffscreenWindow()) GTEST_SKIP() << kNoOffscreenWindow;
      FAIL() << kNoOffscreenWindow << SDL_GetError();
    }
    engine::Log::setConsoleEnabled(false);
    store_.open(folder_.path());
    engine::Prefs::use(&store_);
    engine_ = std::make_unique<engine::Engine>();
    ui_ = std::make_unique<engine::ui::UiRenderer>();
    engine_->system<engine::GlRenderer>().addOverlayPass(
        [this](int w, int h) { ui_->draw(*engine_, w, h); });
  }
  void TearDown() override {
    engine_.reset();
    ui_.reset();
    window_.reset();
    engine::Prefs::use(nullptr);
    engine::Log::setConsoleEnabled(true);
  }

  // Draws the frame and reads it back; with WILDSHIFT_SCREENSHOT_DIR set, a named picture is also
  // written there as <name>.png, to be looked at.
  engine::Image draw(const std::string& name = "") {
    auto& renderer = engine_->system<engine::GlRenderer>();
    renderer.render(window_->drawableWidth(), window_->drawableHeight());
    engine::Image image = renderer.captureFrame();
    if (const char* dir = std::getenv("WILDSHIFT_SCREENSHOT_DIR"); dir && !name.empty())
      engine::writePng(std::filesystem::path(dir) / (name + ".png"), image);
    return image;
  }

  const int width_, height_;
  TempFolder folder_;
  engine::PrefsStore store_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::ui::UiRenderer> ui_;
  std::unique_ptr<engine::Engine> engine_;
};
