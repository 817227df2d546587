/*
 * Checks a pad that turns a horizontal drag into an axis between -1 and 1. The value is the
 * distance from where the finger went down, divided by the range and cut at both ends. It can be
 * read from the pad, through the static axis call or through the input system, and goes back to 0
 * when the drag ends.
 */
#include <gtest/gtest.h>

#include "engine/ui/TouchPad.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Pad {
  explicit Pad(test::UiScene& scene)
      : image(scene.image("pad", {540, 600}, {1080, 1200})),
        pad(image.gameObject().addComponent<TouchPad>()) {
    // A drag of 200 units gives the full axis, the divisor behind the numbers below.
    pad.setRange(200);
  }
  Image& image;
  TouchPad& pad;
};

}  // namespace

TEST(TouchPad, DragDistanceFromTheStartGivesTheAxis) {
  test::UiScene scene;
  Pad p(scene);
  scene.down({300, 500});
  EXPECT_FLOAT_EQ(TouchPad::getAxis("Horizontal"), 0);
  scene.move({305, 520});  // small moves count: there is no drag threshold on the pad
  EXPECT_FLOAT_EQ(TouchPad::getAxis("Horizontal"), 5.0f / 200);
  scene.move({400, 500});
  EXPECT_FLOAT_EQ(TouchPad::getAxis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(scene.input().axis("Horizontal"), 0.5f);
  // 300 to the left would be -1.5 and is cut to -1; the later 600 to the right is cut to 1, and
  // its height plays no part.
  scene.move({0, 500});
  EXPECT_FLOAT_EQ(p.pad.value(), -1);
  scene.move({900, 900});
  EXPECT_FLOAT_EQ(p.pad.value(), 1);
  scene.up({900, 900});
  EXPECT_FLOAT_EQ(TouchPad::getAxis("Horizontal"), 0);
}

TEST(TouchPad, FollowsOnlyTheFingerThatStartedTheDrag) {
  test::UiScene scene;
  Pad p(scene);
  scene.down({300, 500}, 1);
  scene.down({700, 500}, 2);
  scene.move({800, 500}, 2);
  // The second finger has moved 100 units, which would read 0.5 if it counted.
  EXPECT_FLOAT_EQ(p.pad.value(), 0);
  scene.move({200, 500}, 1);
  EXPECT_FLOAT_EQ(p.pad.value(), -0.5f);
  scene.up({800, 500}, 2);
  EXPECT_FLOAT_EQ(p.pad.value(), -0.5f);
}

TEST(TouchPad, HidingThePadLetsGo) {
  test::UiScene scene;
  Pad p(scene);
  scene.down({300, 500});
  scene.move({450, 500});
  p.image.gameObject().setActive(false);
  // The axis stood at 150 / 200 and must drop at once: no release is sent and no frame is run.
  EXPECT_FLOAT_EQ(TouchPad::getAxis("Horizontal"), 0);
}

TEST(TouchPad, ScaledPadsMeasureInTheirOwnUnits) {
  test::UiScene scene;
  Pad p(scene);
  p.image.transform().setLocalScale({0.5f, 0.5f, 1});
  scene.down({540, 600});
  scene.move({590, 600});
  // At half scale, 50 canvas units are 100 of the pad's own, and 100 / 200 = 0.5.
  EXPECT_FLOAT_EQ(p.pad.value(), 0.5f);
}
