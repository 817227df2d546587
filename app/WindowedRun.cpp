#include <GLES3/gl3.h>
#include <SDL.h>

#include "app/Runs.h"
#include "app/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/services/AppServices.h"
#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

int runWindowed(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  engine::Log::info("Windowed run, seed " + std::to_string(seed) + ", data " + data.string());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::error(std::string("SDL could not start: ") + SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("Wildshift", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    engine::Log::error(std::string("No OpenGL ES 3 window: ") + SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  Session session(data);
  engine::Engine engine(std::make_unique<engine::RealClock>(), seed);
  session.attach(engine);
  engine.system<engine::AudioSystem>().openDevice(false);
  engine.system<engine::AppServices>().setLaunchLinks(true);
  engine.setPlatformHook([&engine] {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) engine.quit();
  });
  engine.setDrawHook([window] {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.53f, 0.78f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  });
  engine.loadSceneNow(scenes::kBootScene);
  while (!engine.quitRequested() &&
         !(options.frames && engine.time().frameCount >= *options.frames))
    engine.runFrame();

  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
