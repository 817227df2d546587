/*
 * Checks how pointer input finds a UI control and turns into clicks, drags, selection and tint.
 * UiScene supplies an engine, a canvas and an event system; the tests place graphics in screen
 * coordinates, then either ask raycast() directly or send pointer input through the scene. A
 * raycast names the topmost graphic that can be hit, and the press and release found that way
 * decide who gets the click.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A button over [center - 50, center + 50] that counts its clicks.
struct CountedButton {
  // The listener holds this, so a CountedButton must stay in place, uncopied, for as long as its
  // button can be clicked. The button goes on the image's own object, which is why image has to be
  // declared first.
  CountedButton(test::UiScene& scene, const std::string& name, glm::vec2 center,
                Transform* parent = nullptr)
      : image(scene.image(name, center, {100, 100}, parent)),
        button(image.gameObject().addComponent<Button>()) {
    button.onClick().addListener([this] { ++clicks; });
  }
  Image& image;
  Button& button;
  int clicks = 0;
};

}  // namespace

TEST(EventSystem, HitsTheTopMostRaycastTarget) {
  test::UiScene scene;
  Image& under = scene.image("under", {500, 500}, {200, 200});
  Image& over = scene.image("over", {500, 500}, {100, 100});
  // "over" covers 450 to 550 and "under" 400 to 600, so x = 590 meets only the lower one and x =
  // 700 neither.
  EXPECT_EQ(scene.events.raycast({500, 500}), &over);
  EXPECT_EQ(scene.events.raycast({590, 500}), &under);
  EXPECT_EQ(scene.events.raycast({700, 500}), nullptr);
  scene.input().pointerMove(Input::mousePointerId, {590, 500});
  EXPECT_TRUE(scene.events.isPointerOverUi(Input::mousePointerId));
  scene.input().pointerMove(Input::mousePointerId, {700, 500});
  EXPECT_FALSE(scene.events.isPointerOverUi(Input::mousePointerId));

  over.transform().setSiblingIndex(0);  // drawn first, so now underneath
  EXPECT_EQ(scene.events.raycast({500, 500}), &under);
  over.transform().setSiblingIndex(1);

  // Each way of taking "over" out of the hits is undone before the next, so every check tests just
  // one of them: the raycast flag, the disabled component and the inactive object.
  over.setRaycastTarget(false);
  EXPECT_EQ(scene.events.raycast({500, 500}), &under);
  over.setRaycastTarget(true);
  over.setEnabled(false);
  EXPECT_EQ(scene.events.raycast({500, 500}), &under);
  over.setEnabled(true);
  over.gameObject().setActive(false);
  EXPECT_EQ(scene.events.raycast({500, 500}), &under);
}

// Each hit is the graphic the object has at the time: one destroyed gives way to the next on the
// same object, or to none, and one added later is hit.
TEST(EventSystem, HitsFollowGraphicsThatComeAndGo) {
  test::UiScene scene;
  Image& image = scene.image("control", {500, 500}, {100, 100});
  GameObject& control = image.gameObject();
  // Shares the object with the image, which stays the one that is hit for as long as it exists.
  Text& label = control.addComponent<Text>();
  EXPECT_EQ(scene.events.raycast({500, 500}), &image);
  scene.engine.destroy(image);
  // Running a frame lets the requested destruction take effect before the next raycast.
  scene.engine.runFrame();
  EXPECT_EQ(scene.events.raycast({500, 500}), &label);
  scene.engine.destroy(label);
  scene.engine.runFrame();
  EXPECT_EQ(scene.events.raycast({500, 500}), nullptr);
  Image& again = control.addComponent<Image>();
  EXPECT_EQ(scene.events.raycast({500, 500}), &again);
}

TEST(EventSystem, HigherCanvasOrderIsOnTop) {
  test::UiScene scene;
  GameObject& popup = createCanvas(scene.engine, "Popup", 5);
  Image& back = scene.image("back", {500, 500}, {100, 100});
  Image& front = scene.image("front", {500, 500}, {100, 100}, &popup.transform());
  EXPECT_EQ(scene.events.raycast({500, 500}), &front);
  // Order 5 lifted the popup above the scene's canvas; -1 puts it beneath, although nothing in it
  // has moved.
  popup.getComponent<Canvas>()->setSortingOrder(-1);
  EXPECT_EQ(scene.events.raycast({500, 500}), &back);
  popup.getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(scene.events.raycast({500, 500}), &back);
}

TEST(EventSystem, ClickNeedsPressAndReleaseOnTheSameControl) {
  test::UiScene scene;
  CountedButton a(scene, "a", {200, 200});
  CountedButton b(scene, "b", {400, 200});

  scene.tap({200, 200});
  EXPECT_EQ(a.clicks, 1);

  scene.down({200, 200});
  // Pressed on one button and released on another, so neither is clicked.
  scene.up({400, 200});
  EXPECT_EQ(a.clicks, 1);
  EXPECT_EQ(b.clicks, 0);

  scene.down({200, 200});
  // Leaving the button and coming back doesn't cancel the press; what counts is the control under
  // the pointer on release.
  scene.move({400, 200});
  scene.move({210, 210});
  scene.up({210, 210});
  EXPECT_EQ(a.clicks, 2);

  scene.up({200, 200});  // a release without a press is nothing
  EXPECT_EQ(a.clicks, 2);
}

TEST(EventSystem, PressAndReleaseInOneFrameStillClick) {
  test::UiScene scene;
  CountedButton a(scene, "a", {200, 200});
  // Both changes arrive before a frame has run. The press has to be handled as well as the
  // release, or a quick tap would be lost.
  scene.input().pointerDown(Input::mousePointerId, {200, 200});
  scene.input().pointerUp(Input::mousePointerId, {200, 200});
  scene.engine.runFrame();
  EXPECT_EQ(a.clicks, 1);
}

TEST(EventSystem, ANonInteractableButtonTakesTheHitButDoesNotClick) {
  test::UiScene scene;
  CountedButton under(scene, "under", {300, 300});
  CountedButton over(scene, "over", {300, 300});
  // The upper button still blocks the pointer, so the click is swallowed and does not fall through
  // to the one underneath.
  over.button.setInteractable(false);
  scene.tap({300, 300});
  EXPECT_EQ(over.clicks, 0);
  EXPECT_EQ(under.clicks, 0);
  over.button.setInteractable(true);
  scene.tap({300, 300});
  EXPECT_EQ(over.clicks, 1);
  EXPECT_EQ(under.clicks, 0);
}

TEST(EventSystem, AChildGraphicPassesItsHitsToTheControlAbove) {
  test::UiScene scene;
  CountedButton button(scene, "button", {300, 300});
  GameObject& label = scene.element("label", {0, 0}, {80, 40}, &button.image.transform());
  label.getComponent<RectTransform>()->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                           {80, 40});
  // Text is a raycast target itself and lies over the middle of the button, so the tap hits the
  // label first and has to travel up to its parent.
  label.addComponent<Text>().setText("Play");
  scene.tap({300, 300});
  EXPECT_EQ(button.clicks, 1);
}

TEST(EventSystem, ListenersHearDownUpClickAndDragInOrder) {
  test::UiScene scene;
  Image& pad = scene.image("pad", {500, 500}, {300, 300});
  auto& trigger = pad.gameObject().addComponent<EventTrigger>();
  std::vector<std::string> heard;
  auto note = [&](const char* what) {
    // what is captured by value because it is a parameter of note() and gone once that returns;
    // heard outlives the handlers' use and can be a reference.
    return [&heard, what](PointerEventData&) { heard.push_back(what); };
  };
  trigger.on(EventTrigger::Type::pointerDown).addListener(note("down"));
  trigger.on(EventTrigger::Type::pointerUp).addListener(note("up"));
  trigger.on(EventTrigger::Type::pointerClick).addListener(note("click"));
  trigger.on(EventTrigger::Type::beginDrag).addListener(note("begin"));
  trigger.on(EventTrigger::Type::drag).addListener(note("drag"));
  trigger.on(EventTrigger::Type::endDrag).addListener(note("end"));

  scene.down({500, 500});
  scene.move({505, 500});  // under the drag threshold
  scene.move({540, 500});
  scene.move({560, 500});
  scene.up({560, 500});
  // The move to 540 passes the threshold and gives both "begin" and the first "drag". A drag
  // doesn't rule out a click: the release is still on the pad, so "click" comes between "up" and
  // "end".
  EXPECT_EQ(heard,
            (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
}

TEST(EventSystem, ButtonTintFollowsItsState) {
  test::UiScene scene;
  CountedButton b(scene, "b", {300, 300});
  // A default block, holding the same colors as a button whose colors were never changed.
  const Selectable::ColorBlock colors;
  EXPECT_EQ(b.image.tint(), colors.normal);
  scene.down({300, 300});
  EXPECT_EQ(b.image.tint(), colors.pressed);
  scene.up({300, 300});
  b.button.setInteractable(false);
  // The tint changes within setInteractable() itself; no frame is run in between.
  EXPECT_EQ(b.image.tint(), colors.disabled);
  EXPECT_EQ(b.image.drawColor(), colors.disabled);
}

TEST(EventSystem, APressOnEmptySpaceClearsTheSelection) {
  test::UiScene scene;
  CountedButton b(scene, "b", {300, 300});
  scene.tap({300, 300});
  EXPECT_EQ(scene.events.selected(), &b.image.gameObject());
  // Nothing lies at this point, and a press that hits no control drops the selection.
  scene.tap({900, 900});
  EXPECT_EQ(scene.events.selected(), nullptr);
}

TEST(EventSystem, AClickThatDestroysItsButtonIsSafe) {
  test::UiScene scene;
  CountedButton b(scene, "b", {300, 300});
  // The button is destroyed in the middle of its own click. From then on b.image and b.button
  // refer to dead objects, so the lines below may use only the position.
  b.button.onClick().addListener([&] { scene.engine.destroyImmediate(b.image.gameObject()); });
  scene.tap({300, 300});
  scene.tap({300, 300});
  EXPECT_EQ(scene.events.raycast({300, 300}), nullptr);
}

TEST(EventSystem, OnlyTheFirstEventSystemDelivers) {
  test::UiScene scene;
  auto& second = scene.engine.createObject("second").addComponent<EventSystem>();
  CountedButton b(scene, "b", {300, 300});
  scene.tap({300, 300});
  // One click, not two: the second event system sees the same input but stays idle while the first
  // is active.
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(EventSystem::current(scene.engine), &scene.events);
  // Once the first is inactive the second becomes current and takes over delivery.
  scene.events.gameObject().setActive(false);
  scene.tap({300, 300});
  EXPECT_EQ(b.clicks, 2);
  EXPECT_EQ(EventSystem::current(scene.engine), &second);
}
