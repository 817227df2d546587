#include <SDL.h>

#include <optional>

#include "app/Autoplayer.h"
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

int runWindowed(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  const bool capture = !options.screenshot.empty();
  engine::Log::info("Windowed run, seed " + std::to_string(seed) + ", data " + data.string());
  // The window outlives the engine: the renderer needs its GL context until it goes.
  std::unique_ptr<engine::Window> window = engine::Window::open();
  if (!window) return 1;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  Session session(data);
  // A screenshot is taken at an exact game time, so it runs on the manual clock.
  std::unique_ptr<engine::Clock> clock;
  if (capture) {
    clock = std::make_unique<engine::ManualClock>();
  } else {
    clock = std::make_unique<engine::RealClock>();
  }
  engine::Engine engine(std::move(clock), seed);
  session.attach(engine);
  engine.system<engine::AudioSystem>().openDevice(capture);
  engine.system<engine::AppServices>().setLaunchLinks(!capture);

  auto& renderer = engine.system<engine::GlRenderer>();
  engine::ui::UiRenderer ui;
  renderer.addOverlayPass([&](int w, int h) { ui.draw(engine, w, h); });
  window->addHotkey(SDLK_F3, [&renderer] { renderer.toggleStats(); });
  window->setEventHandler(
      [&engine](const SDL_Event& e) { engine::feedSdlEvent(engine.system<engine::Input>(), e); });
  engine.setPlatformHook([&] { window->pumpEvents(engine); });
  engine.setDrawHook([&] {
    renderer.render(window->drawableWidth(), window->drawableHeight());
    window->swapBuffers();
  });
  // A watched autoplayer: the same taps as headless, on the screen.
  std::optional<Autoplayer> autoplayer;
  if (options.autoplay) autoplayer.emplace(engine, *options.autoplay, seed);
  if (autoplayer) autoplayer->AcceptVideos(options.watchAds);
  engine.loadSceneNow(scenes::kBootScene);

  bool requested = false;
  int result = -1;
  while (!engine.quitRequested() && !window->closeRequested() && result < 0) {
    if (options.frames && engine.time().frameCount >= *options.frames) break;
    if (capture && !requested && engine.time().time + kFrame >= options.screenshotAt - 1e-9) {
      requested = true;
      renderer.requestScreenshot(options.screenshot, [&result](bool ok) { result = ok ? 0 : 1; });
    }
    if (autoplayer) autoplayer->BeforeFrame();
    engine.runFrame();
  }
  engine.quit();
  if (capture && result < 0) {
    engine::Log::error("The window closed before the screenshot was taken");
    return 1;
  }
  return result < 0 ? 0 : result;
}
