/*
 * Checks that results kept between calls are refreshed when something beneath them changes. One
 * test follows the list of outermost canvases, the other the scale factor of a single canvas. Both
 * run a table of steps on one engine, asking again after each change, so a step starts from the
 * state the earlier ones left and their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

// The outermost canvases are worked out again only when something they rest on changes: each
// step changes one such thing and the list must follow.
TEST(UiSystem, CanvasListFollowsOrdersNestingAndDestroyedCanvases) {
  Engine engine;
  GameObject& a = createCanvas(engine, "A", 2);
  GameObject& b = createCanvas(engine, "B", 1);
  GameObject& inner = createCanvas(engine, "Inner", 9);
  inner.transform().setParent(&a.transform(), false);
  // Joins the names in list order with a space after each one, so a single comparison covers both
  // membership and order.
  auto list = [&] {
    std::string names;
    for (Canvas* c : engine.system<UiSystem>().canvases()) names += c->gameObject().name() + " ";
    return names;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* canvases;
  };
  // Lower sorting orders come first: B with 1 precedes A with 2 until B is raised to 3. Inner has
  // 9 but appears only while no canvas sits above it, as when A's component is destroyed and its
  // object remains.
  const Step steps[] = {
      {"as built", [] {}, "B A "},
      {"a sorting order", [&] { b.getComponent<Canvas>()->setSortingOrder(3); }, "A B "},
      {"the outer canvas switched off: the inner one is still inside a canvas",
       [&] { a.getComponent<Canvas>()->setEnabled(false); }, "B "},
      {"that switched-off canvas destroyed",
       [&] {
         engine.destroy(*a.getComponent<Canvas>());
         // The frame comes after the request to destroy, so the list is read once the component is
         // gone.
         engine.runFrame();
       },
       "B Inner "},
      {"moved under another canvas", [&] { inner.transform().setParent(&b.transform()); }, "B "},
      {"a new canvas", [&] { createCanvas(engine, "C", 0); }, "C B "},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(list(), step.canvases) << step.what;
  }
}

// The canvas keeps its scaler and the scaler its last factor between frames; both must follow a
// new screen, new settings, scalers added late and scalers destroyed.
TEST(UiSystem, ScaleFactorFollowsScreenScalerSettingsAndScalers) {
  Engine engine;
  Screen& screen = engine.system<Screen>();
  screen.setSize(2160, 1920);
  GameObject& object = engine.createObject("Canvas");
  object.addComponent<RectTransform>();
  // Built by hand, without a scaler, so that the first step can show the plain factor of 1.
  const Canvas& canvas = object.addComponent<Canvas>();
  auto destroyScaler = [&] {
    // Takes the scaler the object returns first, so calling this twice removes the older one and
    // then the newer one.
    engine.destroy(*object.getComponent<CanvasScaler>());
    engine.runFrame();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    float factor;
  };
  // The width gives 2160 / 1080 = 2 and the height 1920 / 1920 = 1. A reference height of 960
  // makes that 2, and a screen of 3840 makes it 4. The second scaler has default settings and
  // would give 2 by width, which shows only after the first one is destroyed.
  const Step steps[] = {
      {"no scaler", [] {}, 1},
      {"a scaler added, keeping the reference width", [&] { object.addComponent<CanvasScaler>(); },
       2},
      {"keeping the reference height",
       [&] { object.getComponent<CanvasScaler>()->setMatchWidthOrHeight(1); }, 1},
      {"a smaller reference",
       [&] {
         object.getComponent<CanvasScaler>()->setReferenceResolution({1080, 960});
       },
       2},
      {"a taller screen", [&] { screen.setSize(2160, 3840); }, 4},
      {"a second scaler: the first still counts", [&] { object.addComponent<CanvasScaler>(); }, 4},
      {"the first scaler destroyed: the second counts", [&] { destroyScaler(); }, 2},
      {"no scaler left", [&] { destroyScaler(); }, 1},
  };
  for (const Step& step : steps) {
    step.change();
    // No layout pass runs between the steps, so asking for the factor must itself notice the
    // change.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), step.factor) << step.what;
  }
}
