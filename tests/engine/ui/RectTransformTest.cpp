/*
 * Checks how elements are placed inside their parents and how a canvas follows the screen.
 * Anchors, pivot, anchored position and size difference go in, and the tests read back world
 * corners, sizes and hits. Later tests change the screen, the hierarchy or the active state and
 * run a layout pass, then compare corners with values worked out by hand. The corners used are 0
 * for bottom left, 2 for top right and 3 for bottom right.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

void expectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The size is the anchor span times the parent's size plus sizeDelta. The pivot lies between the
// anchors in its own proportion, moved by the anchored position. With the pivot off centre, it
// lands at (300, 200), and the lower corner is (300 - 0.25 * 40, 200 - 0.75 * 40) = (290, 170).
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  glm::vec2 worldMin, size;  // expected, inside a 400 x 200 parent at (100, 100)
};

}  // namespace

TEST(RectTransform, AnchorsAndPivotPlaceTheRectInsideItsParent) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {275, 190}, {50, 20}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {110, 105}, {50, 20}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}, {440, 275}, {50, 20}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {400, 200}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {120, 110},
       {360, 180}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 270}, {400, 30}},
      {"pivot off centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.25f, 0.75f},
       {0, 0},
       {40, 40},
       {290, 170},
       {40, 40}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps one layout from influencing the next.
    test::UiScene scene;
    GameObject& parent = scene.element("parent", {300, 200}, {400, 200});
    GameObject& child = createUiObject(scene.engine, "child", &parent.transform());
    auto& r = *child.getComponent<RectTransform>();
    r.set(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
    expectNear(r.size(), c.size);
    expectNear(glm::vec2(r.worldCorners()[0]), c.worldMin);
    expectNear(glm::vec2(r.worldCorners()[2]), c.worldMin + c.size);
    // Reading the position back guards against placement altering the value that was set.
    expectNear(r.anchoredPosition(), c.anchored);
  }
}

TEST(RectTransform, ParentResizeKeepsTheAnchoredPosition) {
  test::UiScene scene;
  GameObject& parent = scene.element("parent", {300, 200}, {400, 200});
  GameObject& child = createUiObject(scene.engine, "child", &parent.transform());
  auto& r = *child.getComponent<RectTransform>();
  r.set({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
  parent.getComponent<RectTransform>()->setSizeDelta({600, 200});
  // The parent grows around its centred pivot to span x 0 to 600, so its bottom-right corner is
  // (600, 100), and the offset (-10, 10) gives (590, 110). No canvas pass is asked for in between.
  expectNear(glm::vec2(r.worldCorners()[3]), {590, 110});
  expectNear(r.anchoredPosition(), {-10, 10});
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
  test::UiScene scene;
  GameObject& o = scene.element("o", {100, 100}, {50, 50});
  auto& r = *o.getComponent<RectTransform>();
  // Local positions are from the canvas centre (960 up); the anchors are at its bottom.
  tween::moveLocalY(o, 300, 0.5f);
  // Enough frames for the half-second tween to reach its end. The result is 960 + 300 = 1260 above
  // the canvas bottom, with x untouched.
  scene.engine.runFrames(40);
  expectNear(r.anchoredPosition(), {100, 1260});
  // A later layout pass keeps the tweened place instead of snapping back.
  scene.canvas.getComponent<Canvas>()->layout();
  EXPECT_NEAR(o.transform().position().y, 1260, 1e-3f);
}

TEST(RectTransform, ReparentingKeepsTheWorldPositionAndReanchors) {
  test::UiScene scene;
  GameObject& a = scene.element("a", {200, 200}, {100, 100});
  GameObject& b = scene.element("b", {600, 900}, {300, 300});
  GameObject& hand = scene.element("hand", {250, 220}, {10, 10}, &a.transform());
  // Passing true keeps the world position. The hand was 250 right of a's left edge, which lies at
  // 200 - 50 = 150, so it must stay at x 400 under b.
  hand.transform().setParent(&b.transform(), true);
  scene.canvas.getComponent<Canvas>()->layout();
  EXPECT_NEAR(hand.transform().position().x, 250 + 150, 1e-3f);
  auto& r = *hand.getComponent<RectTransform>();
  r.setAnchoredPosition({60, -100});
  // The anchors now refer to b, whose bottom-left corner is (600 - 150, 900 - 150) = (450, 750).
  expectNear(glm::vec2(hand.transform().position()), glm::vec2(450, 750) + glm::vec2(60, -100));
}

TEST(RectTransform, SizeAlongOneAxisKeepsTheAnchors) {
  test::UiScene scene;
  GameObject& parent = scene.element("parent", {300, 300}, {400, 400});
  GameObject& child = createUiObject(scene.engine, "child", &parent.transform());
  auto& r = *child.getComponent<RectTransform>();
  r.set({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors alone give a height of 0.5 * 400 = 200, so the size difference has to make up the
  // other 500.
  r.setSizeWithCurrentAnchors(RectTransform::Axis::vertical, 700);
  expectNear(r.size(), {400, 700});
  EXPECT_EQ(r.anchorMax(), glm::vec2(1, 0.5f));
}

TEST(RectTransform, ScaleAndRotationApplyToHits) {
  test::UiScene scene;
  GameObject& o = scene.element("o", {500, 500}, {100, 100});
  auto& r = *o.getComponent<RectTransform>();
  EXPECT_FALSE(r.containsWorldPoint({590, 500}));
  // Doubling the scale widens the reach from 450..550 to 400..600 on both axes, which takes in x
  // 590.
  o.transform().setLocalScale({2, 2, 1});
  EXPECT_TRUE(r.containsWorldPoint({590, 500}));
  // A zero z scale leaves the full 3D matrix without an inverse, so the hit test cannot depend on
  // one. Half height reaches from 475 to 525, hence 520 is in and 530 is out.
  o.transform().setLocalScale({2, 0.5f, 0});  // flat along z still takes hits in the plane
  EXPECT_TRUE(r.containsWorldPoint({590, 520}));
  EXPECT_FALSE(r.containsWorldPoint({590, 530}));
  o.transform().setLocalScale({0, 1, 1});  // flipped edge-on: no hits
  EXPECT_FALSE(r.containsWorldPoint({500, 500}));
  o.transform().setLocalScale({1, 1, 1});
  o.transform().setLocalEulerAngles({0, 0, 45});
  // Turned by 45 degrees, the square reaches about 70.7 straight up but only 50 along the
  // diagonal. The first point is 69 up and inside. The second is about 69.3 along the diagonal and
  // outside, though the unturned square would contain it.
  EXPECT_TRUE(r.containsWorldPoint({500, 569}));
  EXPECT_FALSE(r.containsWorldPoint({549, 549}));
}

// An element keeps its canvas between calls; it must follow moves, nesting and canvases going.
TEST(RectTransform, CanvasIsTheOutermostOneAboveAndFollowsChanges) {
  test::UiScene scene;
  GameObject& other = createCanvas(scene.engine, "Other");
  const RectTransform& rect =
      *scene.element("button", {10, 10}, {10, 10}).getComponent<RectTransform>();
  const Canvas* main = scene.canvas.getComponent<Canvas>();
  const Canvas* second = other.getComponent<Canvas>();
  struct Step {
    const char* what;
    std::function<void()> change;
    const Canvas* canvas;
  };
  // The steps build on one another, so their order matters: the last one needs the second canvas
  // to be nested in the first already.
  const Step steps[] = {
      {"as built", [] {}, main},
      {"moved to the other canvas",
       [&] { rect.gameObject().transform().setParent(&other.transform()); }, second},
      {"that canvas put inside the first",
       [&] { other.transform().setParent(&scene.canvas.transform()); }, main},
      {"the outer canvas destroyed",
       [&] {
         // Only the component is destroyed. Its object stays and still holds the second canvas,
         // which becomes the outermost one above the button.
         scene.engine.destroy(*scene.canvas.getComponent<Canvas>());
         scene.engine.runFrame();
       },
       second},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(rect.canvas(), step.canvas) << step.what;
  }
}

TEST(CanvasScaler, MatchesWidthHeightOrBetween) {
  CanvasScaler scaler;
  EXPECT_FLOAT_EQ(scaler.scaleFactor({1080, 1920}), 1);
  // By default the width decides: 540 / 1080 = 0.5, while the height would give 0.625.
  EXPECT_FLOAT_EQ(scaler.scaleFactor({540, 1200}), 0.5f);
  scaler.setMatchWidthOrHeight(1);
  EXPECT_FLOAT_EQ(scaler.scaleFactor({540, 1200}), 1200.0f / 1920.0f);
  scaler.setMatchWidthOrHeight(0.5f);
  // Halfway is a geometric balance: the ratios 2 and 0.5 multiply to 1, where a plain average
  // would give 1.25.
  EXPECT_NEAR(scaler.scaleFactor({2160, 960}), 1.0f, 1e-5f);  // x2 wide, x0.5 tall balance
}

TEST(Canvas, SpansTheScreenInCanvasUnits) {
  test::UiScene scene;
  scene.engine.system<Screen>().setSize(540, 1200);
  auto& canvas = *scene.canvas.getComponent<Canvas>();
  canvas.layout();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  // The screen size divided by the factor: 540 / 0.5 = 1080 and 1200 / 0.5 = 2400.
  expectNear(canvas.size(), {1080, 2400});
  GameObject& corner = createUiObject(scene.engine, "corner", &scene.canvas.transform());
  corner.getComponent<RectTransform>()->set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  expectNear(glm::vec2(corner.getComponent<RectTransform>()->worldCorners()[2]), {1080, 2400});
  glm::vec2 local;
  // Stops the test on failure, because the point has no value until the call fills it in.
  ASSERT_TRUE(corner.getComponent<RectTransform>()->screenToLocal({520, 1180}, local));
  // The pixel (520, 1180) is (1040, 2360) in canvas units, and local points count from the pivot,
  // here the top-right corner at (1080, 2400).
  expectNear(local, {-40, -40});
}

// A panel hidden while the screen changed is placed for the new screen once it is shown again.
TEST(Canvas, APanelShownAfterAScreenChangeIsPlacedForTheNewScreen) {
  test::UiScene scene;
  scene.engine.system<Screen>().setSize(540, 960);
  auto& canvas = *scene.canvas.getComponent<Canvas>();
  GameObject& panel = createUiObject(scene.engine, "panel", &scene.canvas.transform());
  panel.getComponent<RectTransform>()->set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  canvas.layout();
  expectNear(glm::vec2(panel.getComponent<RectTransform>()->worldCorners()[2]), {1080, 1920});
  panel.setActive(false);
  scene.engine.system<Screen>().setSize(540, 1200);
  // This pass takes in the new screen while the panel is hidden. The next one therefore sees no
  // further screen change and still has to place the panel.
  canvas.layout();
  panel.setActive(true);
  canvas.layout();
  expectNear(glm::vec2(panel.getComponent<RectTransform>()->worldCorners()[2]), {1080, 2400});
}

// A pass after a screen change, then an element shown again or brought in from another tree: the
// next pass places it for the new screen, however deep it hangs and wherever the canvas hangs.
TEST(Canvas, AnElementShownOrBroughtInIsPlacedByTheNextPass) {
  // The flags choose whether the canvas hangs under a plain object, whether a row lies between
  // panel and badge, and whether the badge is moved away and back instead of hidden and shown.
  struct Case {
    const char* name;
    bool canvasUnderAnotherRoot, deep, broughtIn;
  };
  const Case cases[] = {
      {"shown", false, false, false},
      {"shown deep", false, true, false},
      {"brought in", false, false, true},
      {"brought in deep", false, true, true},
      {"shown, canvas under another root", true, true, false},
      {"brought in, canvas under another root", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiScene scene;
    scene.engine.system<Screen>().setSize(540, 960);
    auto& canvas = *scene.canvas.getComponent<Canvas>();
    if (c.canvasUnderAnotherRoot)
      scene.canvas.transform().setParent(&scene.engine.createObject("Holder").transform(), false);
    GameObject& panel = createUiObject(scene.engine, "panel", &scene.canvas.transform());
    // Panel and row stretch over their whole parent, so the badge's corner is the canvas corner at
    // either depth.
    panel.getComponent<RectTransform>()->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Transform& home = c.deep ? createUiObject(scene.engine, "row", &panel.transform()).transform()
                             : panel.transform();
    if (c.deep)
      home.gameObject().getComponent<RectTransform>()->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                                           {0, 0});
    GameObject& badge = createUiObject(scene.engine, "badge", &home);
    auto& r = *badge.getComponent<RectTransform>();
    r.set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    canvas.layout();
    expectNear(glm::vec2(r.worldCorners()[2]), {1080, 1920});

    // A plain object outside the canvas tree, so the pass after the screen change does not reach a
    // badge parked here.
    GameObject& stash = scene.engine.createObject("Stash");
    if (c.broughtIn)
      badge.transform().setParent(&stash.transform(), false);
    else
      badge.setActive(false);
    scene.engine.system<Screen>().setSize(540, 1200);
    canvas.layout();
    if (c.broughtIn)
      badge.transform().setParent(&home, false);
    else
      badge.setActive(true);
    canvas.layout();
    expectNear(glm::vec2(r.worldCorners()[2]), {1080, 2400});
  }
}

// Each level of a nested layout is placed inside its own parent's rectangle, both by a canvas pass
// after a screen change and by a parent's size change, which places its subtree at once.
TEST(Canvas, NestedElementsArePlacedInsideTheirOwnParentsRectangle) {
  test::UiScene scene;
  scene.engine.system<Screen>().setSize(540, 960);
  auto& canvas = *scene.canvas.getComponent<Canvas>();
  GameObject& panel = createUiObject(scene.engine, "panel", &scene.canvas.transform());
  // Stretched with 40 units left free on each side: x 40 to 1040, y 40 to 1880 on the first
  // screen.
  panel.getComponent<RectTransform>()->set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
  GameObject& row = createUiObject(scene.engine, "row", &panel.transform());
  // Hangs 20 below the panel's top and is 40 narrower: x 60 to 1020, y 1760 to 1860.
  row.getComponent<RectTransform>()->set({0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 100});
  GameObject& icon = createUiObject(scene.engine, "icon", &row.transform());
  auto& r = *icon.getComponent<RectTransform>();
  // Fixed to the row's right edge, 10 inside it, and 20 less tall than the row: x 960 to 1010, y
  // 1770 to 1850.
  r.set({1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {50, -20});
  auto expectCorners = [&](glm::vec2 low, glm::vec2 high) {
    expectNear(glm::vec2(r.worldCorners()[0]), low);
    expectNear(glm::vec2(r.worldCorners()[2]), high);
  };
  canvas.layout();
  expectCorners({960, 1770}, {1010, 1850});

  scene.engine.system<Screen>().setSize(540, 1200);
  canvas.layout();
  // The canvas grew from 1920 to 2400 units in height, and everything hanging from the top rises
  // by those 480.
  expectCorners({960, 2250}, {1010, 2330});

  // The panel narrows to x 140 to 940 and the row to 160 to 920, which puts the icon's right edge
  // at 910. No pass follows, so the size change itself must carry down through both levels.
  panel.getComponent<RectTransform>()->setSizeDelta({-280, -80});
  expectCorners({860, 2250}, {910, 2330});
}
