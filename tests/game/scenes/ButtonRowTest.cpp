#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/scenes/ButtonRow.h"

using namespace engine;
using namespace engine::ui;

// The row keeps what it placed last and what it sees each frame in two buffers: it must place
// again whenever the shown children change, and back the way they were when they change back.
TEST(ButtonRow, PlacesTheShownChildrenAgainWheneverThatSetChanges) {
  Engine engine;
  GameObject& canvas = createCanvas(engine, "Canvas");
  GameObject& row = createUiObject(engine, "Row", &canvas.transform());
  row.getComponent<RectTransform>()->set({0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 100}, {400, 100});
  std::vector<GameObject*> buttons;
  for (int i = 0; i < 3; ++i)
    buttons.push_back(&createUiObject(engine, "Button" + std::to_string(i), &row.transform()));
  row.addComponent<scenes::ButtonRow>().spacing = 20;
  auto xs = [&] {
    std::vector<float> out;
    for (GameObject* b : buttons)
      if (b->activeSelf()) out.push_back(b->getComponent<RectTransform>()->anchoredPosition().x);
    return out;
  };
  struct Step {
    const char* what;
    int button;
    bool shown;
    std::vector<float> xs;
  };
  // Three squares of 100 with 20 between span 340; two span 220.
  const Step steps[] = {
      {"all three", 0, true, {-120, 0, 120}},
      {"the middle one hidden", 1, false, {-60, 60}},
      {"the same two a frame later", 1, false, {-60, 60}},
      {"shown again", 1, true, {-120, 0, 120}},
      {"the first hidden", 0, false, {-60, 60}},
  };
  for (const Step& step : steps) {
    buttons[step.button]->setActive(step.shown);
    engine.runFrame();
    EXPECT_EQ(xs(), step.xs) << step.what;
  }
}
