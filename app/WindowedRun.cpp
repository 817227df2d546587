#include <SDL.h>

#include <fstream>
#include <iostream>
#include <optional>

#include "app/Autoplayer.h"
#include "app/LocalClock.h"
#include "app/RaceRecorder.h"
#include "app/Replay.h"
#include "app/Runs.h"
#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/AppServices.h"
#include "engine/ui/draw/UiRenderer.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

namespace {

// Keeps the real-clock window at the game's target frame rate, as a phone's display does: where
// swapping buffers does not wait for the display (a virtual one, a driver without vsync), frames
// would run as fast as they are drawn and burn a core for nothing.
class FramePacer {
 public:
  void Wait(int targetFrameRate) {
    if (targetFrameRate <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / static_cast<uint64_t>(targetFrameRate);
    const uint64_t now = SDL_GetPerformanceCounter();
    // A frame that ran late starts the schedule again rather than hurrying the next ones.
    next_ = now > next_ + period ? now + period : next_ + period;
    if (next_ > now) SDL_Delay(static_cast<uint32_t>((next_ - now) * 1000 / frequency));
  }

 private:
  uint64_t next_ = 0;
};

}  // namespace

int runWindowed(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  const bool capture = !options.screenshot.empty();
  engine::Log::info("Windowed run, seed " + std::to_string(seed) + ", data " + data.string());
  // The window outlives the engine: the renderer needs its GL context until it goes.
  std::unique_ptr<engine::Window> window = engine::Window::open();
  if (!window) return 1;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  int refused = 0;
  const std::unique_ptr<Replay> replay =
      Replay::Open(options.record, options.replay, seed, data, refused);
  if (refused) return refused;
  if (replay) seed = replay->seed();
  std::ofstream reportFile;
  if (!options.report.empty()) {
    reportFile.open(options.report, std::ios::trunc);
    if (!reportFile) {
      std::cerr << "wildshift: cannot write the race report to " << options.report << '\n';
      return 1;
    }
  }

  Session session(data);
  // A screenshot is taken at an exact game time, so it runs on the manual clock.
  std::unique_ptr<engine::Clock> clock;
  if (capture) {
    clock = std::make_unique<engine::ManualClock>();
  } else {
    clock = std::make_unique<engine::RealClock>();
  }
  if (replay) clock = replay->MakeClock(std::move(clock));
  engine::Engine engine(std::move(clock), seed);
  session.attach(engine);
  if (options.now) StartLocalClockAt(engine, *options.now);
  engine.system<engine::AudioSystem>().openDevice(capture);
  engine.system<engine::AppServices>().setLaunchLinks(!capture);

  auto& renderer = engine.system<engine::GlRenderer>();
  engine::ui::UiRenderer ui;
  renderer.addOverlayPass([&](int w, int h) { ui.drawLeavingState(engine, w, h); });
  window->addHotkey(SDLK_F3, [&renderer] { renderer.toggleStats(); });
  // A replay feeds the recorded input, not the window's.
  if (options.replay.empty())
    window->setEventHandler(
        [&engine](const SDL_Event& e) { engine::feedSdlEvent(engine.system<engine::Input>(), e); });
  engine.setPlatformHook([&] { window->pumpEvents(engine); });
  auto draw = [&] {
    renderer.render(window->drawableWidth(), window->drawableHeight());
    window->swapBuffers();
  };
  if (replay) {
    replay->Attach(engine, draw);
  } else {
    engine.setDrawHook(draw);
  }
  // A watched autoplayer: the same taps as headless, on the screen.
  std::optional<Autoplayer> autoplayer;
  if (options.autoplay) autoplayer.emplace(engine, *options.autoplay, seed);
  if (autoplayer) autoplayer->AcceptVideos(options.watchAds);
  if (autoplayer) autoplayer->Spend(options.spend);
  if (autoplayer) autoplayer->Feed(options.feed);
  std::optional<RaceRecorder> races;
  if (reportFile.is_open()) races.emplace(engine, &reportFile);
  engine.loadSceneNow(options.scene.value_or(scenes::kBootScene));

  FramePacer pacer;
  bool requested = false;
  int result = -1;
  while (!engine.quitRequested() && !window->closeRequested() && result < 0) {
    if (options.frames && engine.time().frameCount >= *options.frames) break;
    if (capture && !requested && engine.time().time + kFrame >= options.screenshotAt - 1e-9) {
      requested = true;
      renderer.requestScreenshot(options.screenshot, [&result](bool ok) { result = ok ? 0 : 1; });
    }
    if (replay) {
      replay->Pace();
      if (!replay->BeforeFrame()) break;
    }
    if (autoplayer) autoplayer->BeforeFrame();
    engine.runFrame();
    if (races) races->AfterFrame();
    if (!capture && options.replay.empty()) pacer.Wait(engine.time().targetFrameRate);
  }
  if (races) races->Flush();
  const bool recorded = !replay || replay->Finish(window->closeRequested());
  engine.quit();
  if (capture && result < 0) {
    engine::Log::error("The window closed before the screenshot was taken");
    return 1;
  }
  if (!recorded) return 1;
  return result < 0 ? 0 : result;
}
