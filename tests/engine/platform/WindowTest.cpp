/*
 * Feeds synthetic SDL events through the window and checks what reaches the engine, its components
 * and the registered callbacks. The helpers push onto SDL's own queue, which pumpEvents drains.
 * The two pause tests install pumpEvents as the platform hook, so events are handled inside
 * runFrame; the quit test pumps by hand.
 */
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/render/OffscreenScene.h"

using namespace engine;

namespace {

// Keeps the pause calls as a history, not just the latest state, so a repeated pause shows up as
// an extra entry.
class Listener : public Component {
 public:
  std::vector<bool> pauses;
  bool quit = false;
  void onAppPause(bool paused) override { pauses.push_back(paused); }
  void onAppQuit() override { quit = true; }
};

void pushWindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

}  // namespace

using WindowEvents = OffscreenScene;

TEST_F(WindowEvents, MinimisingOrLosingFocusPausesOnceAndReturningResumes) {
  auto& listener = engine_->createObject("l").addComponent<Listener>();
  engine_->setPlatformHook([&] { window_->pumpEvents(*engine_); });
  engine_->runFrame();

  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  engine_->runFrame();
  EXPECT_EQ(listener.pauses, std::vector<bool>{true});
  EXPECT_TRUE(window_->paused());

  // Restoring clears only the minimised reason. The lost focus still holds the pause, so no new
  // call may arrive until focus is gained.
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  engine_->runFrame();
  EXPECT_EQ(listener.pauses, std::vector<bool>{true});  // still without focus
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine_->runFrame();
  EXPECT_EQ(listener.pauses, (std::vector<bool>{true, false}));
}

// A browser tab sent to the background is hidden, not minimised.
TEST_F(WindowEvents, HidingPausesUntilShownAgain) {
  auto& listener = engine_->createObject("l").addComponent<Listener>();
  engine_->setPlatformHook([&] { window_->pumpEvents(*engine_); });
  engine_->runFrame();

  pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  engine_->runFrame();
  EXPECT_TRUE(window_->paused());
  // The minimise and restore pair arrives while the window is already hidden. It must neither end
  // that pause nor report a second one, hence the final history of one true and one false.
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  engine_->runFrame();
  EXPECT_TRUE(window_->paused());  // restored but still hidden
  pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  engine_->runFrame();
  EXPECT_EQ(listener.pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowEvents, QuitClosesAndOtherEventsReachTheHandlerButHotkeysDoNot) {
  auto& listener = engine_->createObject("l").addComponent<Listener>();
  engine_->runFrame();
  std::vector<Uint32> handled;
  window_->setEventHandler([&](const SDL_Event& e) { handled.push_back(e.type); });
  int f3 = 0;
  window_->addHotkey(SDLK_F3, [&] { ++f3; });

  // Both keys go through one pump. F3 is taken by its hotkey, so the handler sees a single key
  // event, the one for a.
  pushKey(SDLK_a);
  pushKey(SDLK_F3);
  window_->pumpEvents(*engine_);
  EXPECT_EQ(f3, 1);
  // Counts by type because other queued events, such as window ones, may reach the handler too.
  EXPECT_EQ(std::count(handled.begin(), handled.end(), SDL_KEYDOWN), 1);

  EXPECT_FALSE(window_->closeRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  window_->pumpEvents(*engine_);
  EXPECT_TRUE(window_->closeRequested());
  EXPECT_TRUE(engine_->quitRequested());
  EXPECT_TRUE(listener.quit);
  EXPECT_EQ(std::count(handled.begin(), handled.end(), SDL_QUIT), 0);
}

TEST_F(WindowEvents, DrawableSizeAndDefaultPortraitWindow) {
  EXPECT_EQ(window_->width(), kWidth);
  EXPECT_EQ(window_->height(), kHeight);
  // On a high-density display the drawable can have more pixels than the window has units, so
  // equality would be too strict.
  EXPECT_GE(window_->drawableWidth(), window_->width());
  EXPECT_GE(window_->drawableHeight(), window_->height());
  EXPECT_EQ(Window::Options{}.width, 540);
  EXPECT_EQ(Window::Options{}.height, 960);
  EXPECT_EQ(Window::Options{}.title, "Wildshift");
}
