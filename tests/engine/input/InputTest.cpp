/*
 * Feeds the engine's Input by hand or through SDL events and checks what the game gets to see.
 * Calls made between frames are seen by the next runFrame, where a Watcher component copies the
 * state during its update for the test to check afterwards. Other tests query Input directly, with
 * no frame in between. The last one records the calls through a feed listener and replays them
 * into a second engine's Input.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

// Records what a component sees of the input during the frame's update.
class Watcher : public Component {
 public:
  // Presses, releases and pointer events last one frame, so they are copied here and checked once
  // runFrame has returned.
  void update() override {
    const Input& in = engine().system<Input>();
    held = in.keyHeld(Key::space);
    pressed = in.keyPressed(Key::space);
    released = in.keyReleased(Key::space);
    any = in.anyPressed();
    events = in.pointerEvents().size();
  }
  bool held = false, pressed = false, released = false, any = false;
  size_t events = 0;
};

// The members are initialised in the order they are declared, so engine has to stay first: the
// other two are references obtained from it.
struct InputFixture : ::testing::Test {
  Engine engine;
  Input& input = engine.system<Input>();
  Watcher& seen = engine.createObject("watcher").addComponent<Watcher>();
};

}  // namespace

TEST_F(InputFixture, KeysArePressedForOneFrameAndHeldUntilReleased) {
  input.keyDown(Key::space);
  engine.runFrame();
  EXPECT_TRUE(seen.pressed && seen.held && !seen.released);
  EXPECT_TRUE(seen.any);
  engine.runFrame();
  EXPECT_TRUE(!seen.pressed && seen.held);
  EXPECT_FALSE(seen.any);
  input.keyDown(Key::space, true);  // a repeat is no new press
  engine.runFrame();
  EXPECT_FALSE(seen.pressed);
  EXPECT_FALSE(seen.any);
  input.gamepadButtonDown(GamepadButton::a);
  engine.runFrame();
  EXPECT_TRUE(seen.any) << "a pad button counts too";
  input.keyUp(Key::space);
  engine.runFrame();
  EXPECT_TRUE(seen.released && !seen.held);
  engine.runFrame();
  EXPECT_FALSE(seen.released);

  // Down and up between two frames: the tap must still show as both pressed and released, though
  // the key is no longer held.
  input.keyDown(Key::space);
  input.keyUp(Key::space);
  engine.runFrame();
  EXPECT_TRUE(seen.pressed && seen.released && !seen.held);
}

TEST_F(InputFixture, PointerEventsLastOneFrame) {
  // Gives two events, the down and the first move, since the second move goes nowhere.
  input.pointerDown(3, {10, 20});
  input.pointerMove(3, {15, 20});
  input.pointerMove(3, {15, 20});  // no movement, no event
  engine.runFrame();
  EXPECT_EQ(seen.events, 2u);
  EXPECT_EQ(input.pointerPosition(3), glm::vec2(15, 20));
  EXPECT_TRUE(input.anyPointerDown());
  engine.runFrame();
  EXPECT_EQ(seen.events, 0u);
  // Lifting a finger forgets its position, unlike the mouse, which has one without any button
  // down.
  input.pointerUp(3, {16, 20});
  EXPECT_FALSE(input.pointerPosition(3).has_value());
  input.pointerMove(7, {1, 1});  // a finger that is not down does not hover
  EXPECT_FALSE(input.pointerPosition(7).has_value());
  input.pointerMove(Input::mousePointerId, {1, 1});
  EXPECT_EQ(input.pointerPosition(Input::mousePointerId), glm::vec2(1, 1));
}

TEST_F(InputFixture, BadPositionsAreDropped) {
  input.pointerDown(1, {NAN, 3});
  EXPECT_TRUE(input.pointerEvents().empty());
  // The stick keeps its rest value, so NaN never reaches the axis sum.
  input.gamepadAxis(GamepadAxis::leftX, NAN);
  EXPECT_EQ(input.axis("Horizontal"), 0);
}

TEST_F(InputFixture, AxesCombineKeysPadAndOnScreenControls) {
  input.keyDown(Key::right);
  EXPECT_EQ(input.axis("Horizontal"), 1);
  // The pad's left cancels the right arrow, 1 - 1 = 0, which leaves the stick's 0.4 below as the
  // whole value.
  input.gamepadButtonDown(GamepadButton::dpadLeft);
  EXPECT_EQ(input.axis("Horizontal"), 0);
  input.gamepadAxis(GamepadAxis::leftX, 0.4f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.4f);
  // The virtual axis replaces the rest and is not added to it: with the stick still at 0.4 a sum
  // would give 0.15.
  input.setVirtualAxis("Horizontal", -0.25f);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.25f);
  // Out of range values are limited to 1.
  input.setVirtualAxis("Horizontal", 5);
  EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);
  EXPECT_EQ(input.axis("Unknown"), 0);
  input.releaseAll();
  input.setVirtualAxis("Horizontal", 0);
  EXPECT_EQ(input.axis("Horizontal"), 0);
}

TEST_F(InputFixture, SdlEventsBecomeInputCalls) {
  // The size fixes the expected positions below. The mouse's y of 100 becomes 400 - 100 = 300, and
  // the finger's 0.25, a share of the window, gives x = 50 and y = 300 as well.
  engine.system<Screen>().setSize(200, 400);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_7;
  EXPECT_TRUE(feedSdlEvent(input, e));
  EXPECT_TRUE(input.keyPressed(Key::digit7));
  e.key.keysym.sym = SDLK_F11;
  feedSdlEvent(input, e);
  EXPECT_TRUE(input.keyHeld(Key::f11));
  // A key the engine has no code for is reported as not handled.
  e.key.keysym.sym = SDLK_q;
  EXPECT_FALSE(feedSdlEvent(input, e));

  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 100;
  feedSdlEvent(input, e);
  EXPECT_EQ(input.pointerPosition(Input::mousePointerId), glm::vec2(50, 300));  // y flipped

  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 4;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;
  feedSdlEvent(input, e);
  EXPECT_EQ(input.pointerPosition(4), glm::vec2(50, 300));

  e = {};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "h\xC3\xA9");
  feedSdlEvent(input, e);
  EXPECT_EQ(input.typedText(), "h\xC3\xA9");

  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  feedSdlEvent(input, e);
  EXPECT_TRUE(input.buttonPressed(GamepadButton::leftShoulder));

  // F11, the mouse button and the finger are all still down from the steps above, so losing focus
  // has to let go of every one.
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feedSdlEvent(input, e);
  EXPECT_FALSE(input.keyHeld(Key::f11));
  EXPECT_FALSE(input.anyPointerDown());
}

// A recording hears each call once, not the calls they make of each other, and feeding what it
// heard to another input leaves that input in the same state.
TEST_F(InputFixture, EveryCallIsHeardOnceAndFeedsBackTheSame) {
  std::vector<InputEvent> heard;
  // The listener holds a reference to a local vector while input belongs to the fixture and
  // outlives this body, so it must be removed before the test ends.
  input.setFeedListener([&heard](const InputEvent& e) { heard.push_back(e); });
  input.pointerDown(3, {10, 20});
  input.pointerDown(3, {12, 20});  // already down: moves it
  input.pointerDown(5, {1, 1});
  input.keyDown(Key::space, true);
  input.gamepadAxis(GamepadAxis::leftX, 0.5f);
  input.text("ok");
  input.setVirtualAxis("Horizontal", 1);  // the game's own, not a platform call
  input.releaseAll();                     // lets go of both pointers
  input.setFeedListener(nullptr);
  input.keyDown(Key::enter);

  using K = InputEvent::Kind;
  std::vector<K> kinds;
  for (const InputEvent& e : heard) kinds.push_back(e.kind);
  // The second down of pointer 3 is heard as the down it was called as, not as the move it turns
  // into, and releaseAll is one entry despite the two pointers it lifts.
  EXPECT_EQ(kinds, (std::vector<K>{K::pointerDown, K::pointerDown, K::pointerDown, K::keyDown,
                                   K::stick, K::text, K::releaseAll}));

  Engine other;
  Input& copy = other.system<Input>();
  for (const InputEvent& e : heard) copy.feed(e);
  // No frame has run on either side, so both still hold all their pointer events.
  ASSERT_EQ(copy.pointerEvents().size(), input.pointerEvents().size());
  for (size_t i = 0; i < copy.pointerEvents().size(); ++i) {
    EXPECT_EQ(copy.pointerEvents()[i].type, input.pointerEvents()[i].type) << i;
    EXPECT_EQ(copy.pointerEvents()[i].position, input.pointerEvents()[i].position) << i;
  }
  EXPECT_EQ(copy.typedText(), "ok");
  // Enter was pressed after the listener was removed, so the copy knows only space.
  EXPECT_EQ(copy.keyStrokes(), std::vector<Key>{Key::space});
  EXPECT_FALSE(copy.keyHeld(Key::space));
  EXPECT_EQ(copy.gamepadAxisValue(GamepadAxis::leftX), 0) << "released with the rest";

  copy.feed({K::keyDown, kKeyCount, {}, 0, false, ""});  // a code no key has: ignored
  EXPECT_EQ(copy.keyStrokes().size(), 1u);
}
