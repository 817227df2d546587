// wildshift in a browser: the windowed game with its main loop handed to the page (one frame per
// animation frame), its data folder in the browser's persistent storage and the page's address
// standing in for the command line: `?autoplay=POLICY` and `?seed=S` mean what the flags do.
// The page (WebShell.html, WebStorage.js) mounts and loads the data folder before main runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/Autoplayer.h"
#include "app/Session.h"
#include "app/web/PageState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/services/AppServices.h"
#include "engine/ui/draw/UiRenderer.h"
#include "game/scenes/GameScenes.h"

namespace {

// Where WebStorage.js mounts the browser's persistent storage.
constexpr const char* kDataFolder = "/data";

// A parameter of the page's address ("" when absent), with control characters replaced and cut
// short: it goes into log lines.
std::string pageParameter(const char* name) {
  char* value = reinterpret_cast<char*>(EM_ASM_INT(
      {
        const value = new URLSearchParams(location.search).get(UTF8ToString($0)) || "";
        const size = lengthBytesUTF8(value) + 1;
        const text = _malloc(size);
        stringToUTF8(value, text, size);
        return text;
      },
      name));
  std::string text = std::string(value).substr(0, 100);
  free(value);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

std::optional<AutoplayPolicy> autoplayFromPage() {
  const std::string text = pageParameter("autoplay");
  if (text.empty()) return std::nullopt;
  std::string error;
  std::optional<AutoplayPolicy> policy = AutoplayPolicy::Parse(text, error);
  if (!policy) engine::Log::warning("Page: autoplay=" + text + " ignored: " + error);
  return policy;
}

uint64_t seedFromPage() {
  const std::string text = pageParameter("seed");
  uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return seed;
  if (!text.empty()) engine::Log::warning("Page: seed=" + text + " is not a number; ignored");
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Everything a running game holds; it lives as long as the page, since main returns to the
// browser at once and the browser calls back for every frame. Made in this order: the drawing
// needs the window's GL context.
struct WebGame {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<Session> session;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ui::UiRenderer> ui;
  std::optional<Autoplayer> autoplayer;
  std::unique_ptr<PageState> state;

  void frame() {
    const double start = emscripten_get_now();
    if (autoplayer) autoplayer->BeforeFrame();
    engine->runFrame();
    state->frameDone(emscripten_get_now() - start);
    if (engine->quitRequested()) emscripten_cancel_main_loop();
  }
};

WebGame* game = nullptr;

// A page sent to the background gets no more animation frames, so the frame that tells the game
// it is paused (and lets it store what it keeps) runs here, from the page's own event; the data
// folder is then written back to the browser's storage.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!event->hidden) return EM_FALSE;
  engine::Log::info("Page: hidden; the game pauses and is saved");
  game->frame();
  EM_ASM(Module.wildshiftStorage.save());
  return EM_FALSE;
}

}  // namespace

int main() {
  if (!engine::Log::setFile(std::string(kDataFolder) + "/wildshift.log"))
    engine::Log::warning("Page: the log cannot be written to the data folder");
  // The console is the page's: it gets what needs attention, the log file gets everything.
  engine::Log::setConsoleLevel(engine::LogLevel::warning);
  const uint64_t seed = seedFromPage();
  engine::Log::info("Browser run, seed " + std::to_string(seed));

  game = new WebGame();
  // The window outlives the engine: the renderer needs its GL context until it goes.
  game->window = engine::Window::open();
  if (!game->window) {
    EM_ASM(Module.setStatus("This browser cannot draw the game: it needs WebGL 2."));
    return 1;
  }
  game->session = std::make_unique<Session>(kDataFolder);
  game->engine = std::make_unique<engine::Engine>(std::make_unique<engine::RealClock>(), seed);
  engine::Engine& engine = *game->engine;
  game->session->attach(engine);
  // The browser starts the sound on the first touch (WebShell.html).
  engine.system<engine::AudioSystem>().openDevice(false);
  engine.system<engine::AppServices>().setLaunchLinks(true);

  auto& renderer = engine.system<engine::GlRenderer>();
  game->ui = std::make_unique<engine::ui::UiRenderer>();
  renderer.addOverlayPass([](int w, int h) { game->ui->drawLeavingState(*game->engine, w, h); });
  game->window->addHotkey(SDLK_F3, [&renderer] { renderer.toggleStats(); });
  game->window->setEventHandler(
      [&engine](const SDL_Event& e) { engine::feedSdlEvent(engine.system<engine::Input>(), e); });
  engine.setPlatformHook([] { game->window->pumpEvents(*game->engine); });
  engine.setDrawHook([&renderer] {
    renderer.render(game->window->drawableWidth(), game->window->drawableHeight());
    game->window->swapBuffers();
  });
  if (std::optional<AutoplayPolicy> policy = autoplayFromPage())
    game->autoplayer.emplace(engine, *policy, seed);
  game->state = std::make_unique<PageState>(engine);
  engine.loadSceneNow(scenes::kBootScene);

  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  emscripten_set_main_loop([] { game->frame(); }, 0, EM_TRUE);
  return 0;
}
