// The game's window on SDL2 with an OpenGL ES 3.0 context: portrait 540 x 960 points by default,
// resizable, high-DPI aware (the drawable may hold more pixels than the window has points),
// vsync, F11 for fullscreen. Minimising, hiding (a browser tab in the background) or losing focus
// pauses the app; a quit request quits the engine and sets the close flag. Every other event goes
// to the event handler (input).
// With SDL_VIDEODRIVER=offscreen it runs without a display on Mesa's EGL, for tests and tools.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL.h>

namespace engine {

class Engine;

class Window {
 public:
  struct Options {
    std::string title = "Wildshift";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
  };

  // Nullptr, with an error line saying why, when SDL or the GL context cannot be had.
  static std::unique_ptr<Window> open(const Options& options);
  static std::unique_ptr<Window> open() { return open(Options{}); }
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drains SDL's queue; the engine's platform hook calls it at the top of every frame.
  void pumpEvents(Engine& engine);
  void setEventHandler(std::function<void(const SDL_Event&)> handler) {
    handler_ = std::move(handler);
  }
  // A key that runs an action instead of reaching the event handler (F11 is fullscreen).
  void addHotkey(SDL_Keycode key, std::function<void()> action);

  void swapBuffers();
  bool closeRequested() const { return closeRequested_; }
  bool paused() const { return minimized_ || hidden_ || !focused_; }

  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool fullscreen);
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void handleWindowEvent(const SDL_WindowEvent& e, Engine& engine);
  void updatePause(Engine& engine);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  // Fences at the ends of the last two frames drawn, the newest first.
  std::array<GLsync, 2> framesInFlight_{};
  std::function<void(const SDL_Event&)> handler_;
  std::vector<std::pair<SDL_Keycode, std::function<void()>>> hotkeys_;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool hidden_ = false;
  bool focused_ = true;
  bool pausedReported_ = false;
  bool closeRequested_ = false;
};

}  // namespace engine
