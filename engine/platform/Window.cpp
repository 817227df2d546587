/*
 * Opens an SDL window with its GL context, feeds SDL's events to the engine and paces the frames.
 * Each event is either used up here (quit, pause changes, hotkeys) or passed on to the one event
 * handler. Minimised, hidden and focus flags combine into a single paused state, and the engine
 * hears of it only when it changes. GL calls, including those in the destructor, need the context
 * made by open().
 */
#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::open(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::error(std::string("Window: SDL video could not start: ") + SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. From here on a failed step just
  // returns, and the destructor releases whatever was made and shuts the subsystems down.
  std::unique_ptr<Window> w(new Window());
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A width or height of 0 or less falls back to the default size.
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width > 0 ? options.width : 540,
                                options.height > 0 ? options.height : 960, flags);
  if (!w->window_) {
    Log::error(std::string("Window: could not be created: ") + SDL_GetError());
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::error(std::string("Window: no OpenGL ES 3.0 context: ") + SDL_GetError());
    return nullptr;
  }
  // Missing vsync only costs a warning; the window still opens.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    Log::warning(std::string("Window: vsync unavailable: ") + SDL_GetError());
  w->fullscreen_ = options.fullscreen;
  // The raw pointer is held in the window's own hotkey list, so it does not outlive the window.
  w->addHotkey(SDLK_F11, [raw = w.get()] { raw->setFullscreen(!raw->fullscreen()); });
  Log::info("Window " + std::to_string(w->width()) + " x " + std::to_string(w->height()) +
            ", drawable " + std::to_string(w->drawableWidth()) + " x " +
            std::to_string(w->drawableHeight()) + ", video driver " +
            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none"));
  return w;
}

Window::~Window() {
  // Fences belong to the context, so they go before it, and the context goes before its window.
  for (GLsync fence : framesInFlight_)
    if (fence) glDeleteSync(fence);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::addHotkey(SDL_Keycode key, std::function<void()> action) {
  hotkeys_.emplace_back(key, std::move(action));
}

// In the switch, continue uses the event up and break lets it fall through to the handler below.
void Window::pumpEvents(Engine& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        engine.quit();
        continue;
      case SDL_APP_WILLENTERBACKGROUND:
        minimized_ = true;
        updatePause(engine);
        continue;
      case SDL_APP_DIDENTERFOREGROUND:
        minimized_ = false;
        updatePause(engine);
        continue;
      case SDL_WINDOWEVENT:
        // Only these window events are used up; others, such as a resize, reach the handler.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          handleWindowEvent(e.window, engine);
          continue;
        }
        break;
      case SDL_KEYDOWN: {
        bool consumed = false;
        for (auto& [key, action] : hotkeys_)
          if (key == e.key.keysym.sym) {
            // Holding the key down runs the action once, yet its repeats are still kept from the
            // handler. If a key was added twice, both actions run.
            if (!e.key.repeat) engine.guarded("hotkey", action);
            consumed = true;
          }
        if (consumed) continue;
        break;
      }
      default:
        break;
    }
    if (handler_) engine.guarded("event handler", [&] { handler_(e); });
  }
}

void Window::handleWindowEvent(const SDL_WindowEvent& e, Engine& engine) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    default:
      return;
  }
  updatePause(engine);
}

void Window::updatePause(Engine& engine) {
  // Minimising may also take the focus away; the second event leaves paused() true, so the engine
  // is told once. Coming back resumes only when all three flags allow it.
  if (paused() == pausedReported_) return;
  pausedReported_ = paused();
  engine.notifyAppPause(pausedReported_);
}

void Window::swapBuffers() {
  SDL_GL_SwapWindow(window_);
  // A driver that does not hold the game back at the swap (the software renderer drawing off
  // screen) lets frames queue up unrendered, each with its own copy of the frame's data, and
  // memory grows without end. Waiting for the frame before the last keeps two in flight.
  if (GLsync oldest = framesInFlight_[1]) {
    constexpr GLuint64 kSecond = 1'000'000'000;
    // The flush bit makes sure the fence has been sent to the GPU, and the wait gives up after a
    // second so that a stuck driver cannot hang the game. The swap of frame 3 waits for frame 1;
    // the first two swaps find no fence.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    glDeleteSync(oldest);
  }
  framesInFlight_[1] = framesInFlight_[0];
  framesInFlight_[0] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

// Pixels, for GL viewports: a window 540 points wide on a display of scale 2 gives 1080.
int Window::drawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
    // The flag keeps its old value on failure, so the next F11 asks for the same switch again.
    return;
  }
  fullscreen_ = fullscreen;
}

}  // namespace engine
