// The offscreen window a drawing test draws into: SDL's offscreen video driver with an OpenGL ES
// 3.0 context from Mesa, no display needed.
//
//   window_ = OpenOffscreenWindow(width, height);
//   if (!window_) {
//     if (MaySkipWithoutOffscreenWindow()) GTEST_SKIP() << kNoOffscreenWindow;
//     FAIL() << kNoOffscreenWindow << SDL_GetError();
//   }
//
// Only a machine without Mesa's EGL at all may skip, and never CI: anywhere else a missing window
// is a broken set-up that must show. The caller's SDL_VIDEODRIVER is left set to "offscreen".
#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/Window.h"

inline constexpr const char* kNoOffscreenWindow =
    "no offscreen OpenGL ES 3.0 context (SDL_VIDEODRIVER=offscreen); needs libegl1 libgles2 "
    "libgl1-mesa-dri (scripts/setup.sh): ";

inline std::unique_ptr<engine::Window> OpenOffscreenWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::Window::Options options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  return engine::Window::open(options);
}

inline bool MaySkipWithoutOffscreenWindow() {
  const bool haveEgl =
      dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD) || dlopen("libEGL.so.1", RTLD_LAZY);
  return !haveEgl && !std::getenv("CI");
}
