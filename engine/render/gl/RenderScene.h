// Glue between an engine and its window: draw the scene into the window, or hook the window into
// the engine's frame once and let the frame loop do the rest.
#pragma once

namespace engine {

class Engine;
class Window;

// Draws every camera's view of the engine's scene (and the overlays) into the window, then shows
// the frame.
void renderScene(Engine& engine, Window& window);

// Pumps the window's events at the top of every frame, draws and shows the scene at the drawing
// step, and makes F3 toggle the frame-rate overlay. The window must outlive the engine.
void attachWindow(Engine& engine, Window& window);

}  // namespace engine
