/*
 * Renders at the window's drawable size before swapping buffers, and registers that step, event
 * pumping and a stats key as callbacks that hold the engine and the window by reference.
 */
#include "engine/render/gl/RenderScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

void renderScene(Engine& engine, Window& window) {
  engine.system<GlRenderer>().render(window.drawableWidth(), window.drawableHeight());
  window.swapBuffers();
}

void attachWindow(Engine& engine, Window& window) {
  engine.setPlatformHook([&engine, &window] { window.pumpEvents(engine); });
  engine.setDrawHook([&engine, &window] { renderScene(engine, window); });
  window.addHotkey(SDLK_F3, [&engine] { engine.system<GlRenderer>().toggleStats(); });
}

}  // namespace engine
