// Cost of the UI: painting the sprite atlas at start-up, laying out and hit-testing a busy
// screen, laying out a paragraph, and drawing the screen on SDL's offscreen OpenGL ES driver.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/art/Raster.h"
#include "engine/ui/draw/UiRenderer.h"

using namespace engine;
using namespace engine::ui;

namespace {

// 20 panels of 10 icon buttons with labels: 420 elements, 200 buttons, 220 texts.
void buildBusyScreen(Engine& engine) {
  GameObject& canvas = createCanvas(engine, "Canvas");
  engine.createObject("EventSystem").addComponent<EventSystem>();
  const char* animals[] = {"Leopard", "Shark", "Bird", "Monkey", "Duck"};
  for (int p = 0; p < 20; ++p) {
    GameObject& panel = createUiObject(engine, "panel", &canvas.transform());
    panel.getComponent<RectTransform>()->set(
        {0, 0}, {0, 0}, {0, 0}, {40.0f + (p % 2) * 520, 40.0f + (p / 2) * 185}, {480, 170});
    auto& back = panel.addComponent<Image>();
    back.setSprite("panel");
    back.setType(Image::Type::sliced);
    Text& title = createUiObject(engine, "title", &panel.transform()).addComponent<Text>();
    title.setText("Panel " + std::to_string(p));
    for (int b = 0; b < 10; ++b) {
      GameObject& button = createUiObject(engine, "button", &panel.transform());
      button.getComponent<RectTransform>()->set({0, 0}, {0, 0}, {0, 0}, {8.0f + b * 47, 10},
                                                {44, 44});
      button.addComponent<Image>().setSprite(animals[b % 5]);
      button.addComponent<Button>();
      Text& label = createUiObject(engine, "label", &button.transform()).addComponent<Text>();
      label.setText(animals[b % 5]);
      label.setFontSize(12);
    }
  }
  engine.runFrame();
}

}  // namespace

static void BM_PaintAllSprites(benchmark::State& state) {
  for (auto _ : state) {
    for (const Sprite* s : Sprites::all()) {
      Raster r(s->size.x, s->size.y);
      s->paint(r);
      benchmark::DoNotOptimize(r.at(0, 0));
    }
  }
  state.counters["sprites"] = static_cast<double>(Sprites::all().size());
}
BENCHMARK(BM_PaintAllSprites)->Unit(benchmark::kMillisecond);

// The layout pass that the event system and the renderer each run once a frame.
static void BM_LayOutBusyScreen(benchmark::State& state) {
  Engine engine;
  buildBusyScreen(engine);
  Canvas& canvas = *engine.findObjectOfType<Canvas>();
  for (auto _ : state) canvas.layout();
}
BENCHMARK(BM_LayOutBusyScreen)->Unit(benchmark::kMicrosecond);

// One pointer hit test, as for every press, move and release.
static void BM_HitTestBusyScreen(benchmark::State& state) {
  Engine engine;
  buildBusyScreen(engine);
  EventSystem& events = *EventSystem::current(engine);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(events.raycast({60.0f + (i % 10) * 100, 60.0f + (i % 10) * 170}));
    ++i;
  }
}
BENCHMARK(BM_HitTestBusyScreen)->Unit(benchmark::kMicrosecond);

static void BM_LayOutAParagraph(benchmark::State& state) {
  const std::string paragraph =
      "By playing you accept the <link=\"terms\">Terms of Service</link> and the "
      "<link=\"privacy\">Privacy Policy</link>. <b>Rewards</b> are paid in <color=#FFD43B>coins"
      "</color> and stars; progress is stored on this device and never leaves it.";
  TextLayout::Settings settings;
  settings.fontSize = 40;
  settings.rect = {{0, 0}, {900, 600}};
  for (auto _ : state)
    benchmark::DoNotOptimize(TextLayout::build(RichText::parse(paragraph, true, false), settings));
}
BENCHMARK(BM_LayOutAParagraph)->Unit(benchmark::kMicrosecond);

// Building the batch and drawing it into a 540 x 960 offscreen window (Mesa's software driver,
// so the figure is an upper bound for a phone's GPU part).
static void BM_DrawBusyScreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no SDL video");
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window =
      SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no OpenGL ES 3 context");
  } else {
    {
      Engine engine;
      buildBusyScreen(engine);
      UiRenderer renderer;
      renderer.draw(engine, 540, 960);
      for (auto _ : state) {
        renderer.draw(engine, 540, 960);
        glFinish();
      }
      state.counters["triangles"] = static_cast<double>(renderer.lastTriangleCount());
    }
    SDL_GL_DeleteContext(context);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_DrawBusyScreen)->Unit(benchmark::kMillisecond);
