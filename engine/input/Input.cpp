/*
 * Turns calls from the platform, or recorded events passed to feed(), into the state that game
 * code reads during a frame. A feeding call first tells the listener and then updates held state,
 * this frame's press and release marks, and the ordered lists of strokes and pointer events. The
 * public calls share private helpers that do not report, so one call from outside is heard once
 * even when it acts through another. lateFrame() drops what belonged to the frame and keeps what
 * is still held.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Input::press(State& s) {
  // Only a change from up to down marks a press. A press and release within one frame leave both
  // marks set with held false, so a quick tap is still seen.
  if (!s.held) s.pressed = true;
  s.held = true;
}

void Input::release(State& s) {
  if (s.held) s.released = true;
  s.held = false;
}

bool Input::acceptPosition(const char* what, glm::vec2 pixel) const {
  if (std::isfinite(pixel.x) && std::isfinite(pixel.y)) return true;
  Log::warning(std::string("Input: ignored ") + what + " at a position that is not a number");
  return false;
}

Input::Pointer* Input::findPointer(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](auto& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

void Input::pointerDown(int id, glm::vec2 pixel) {
  // Reported before the position is checked, so the listener hears rejected calls too, and a
  // replay of them is rejected the same way.
  heard(InputEvent::Kind::pointerDown, id, pixel);
  if (!acceptPosition("a pointer press", pixel)) return;
  Pointer* p = findPointer(id);
  // A second press of a pointer that is already down counts as a move, so a down event is not
  // repeated without an up between.
  if (p && p->down) {
    movePointer(id, pixel);
    return;
  }
  if (p) {
    p->position = pixel;
    p->down = true;
  } else {
    pointers_.push_back({id, pixel, true});
  }
  pointerEvents_.push_back({PointerEvent::Type::down, id, pixel});
}

void Input::pointerMove(int id, glm::vec2 pixel) {
  heard(InputEvent::Kind::pointerMove, id, pixel);
  movePointer(id, pixel);
}

void Input::movePointer(int id, glm::vec2 pixel) {
  if (!acceptPosition("a pointer move", pixel)) return;
  Pointer* p = findPointer(id);
  if (!p) {
    // A finger has to be pressed before it can move, while the mouse is added at first sight. Its
    // position then already equals the pixel, so that first hover adds no move event.
    if (id != mousePointerId) return;
    pointers_.push_back({id, pixel, false});
    p = &pointers_.back();
  }
  if (p->position == pixel) return;
  p->position = pixel;
  pointerEvents_.push_back({PointerEvent::Type::move, id, pixel});
}

void Input::pointerUp(int id, glm::vec2 pixel) {
  heard(InputEvent::Kind::pointerUp, id, pixel);
  liftPointer(id, pixel);
}

void Input::liftPointer(int id, glm::vec2 pixel) {
  if (!acceptPosition("a pointer release", pixel)) return;
  Pointer* p = findPointer(id);
  // A release without a press is dropped, which keeps up events paired with down events.
  if (!p || !p->down) return;
  p->position = pixel;
  p->down = false;
  pointerEvents_.push_back({PointerEvent::Type::up, id, pixel});
  // A lifted finger is forgotten, while the mouse stays listed so that it can go on hovering. The
  // pointer p must not be used after this, as erasing shifts the elements.
  if (id != mousePointerId) std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
}

void Input::keyDown(Key key, bool repeat) {
  heard(InputEvent::Kind::keyDown, index(key), {}, 0, repeat);
  keyStrokes_.push_back(key);
  // A repeat for a key not known to be held counts as a press, as when releaseAll() let go of it
  // while it was still physically down.
  if (!repeat || !keys_[index(key)].held) press(keys_[index(key)]);
}

void Input::keyUp(Key key) {
  heard(InputEvent::Kind::keyUp, index(key));
  release(keys_[index(key)]);
}

void Input::gamepadButtonDown(GamepadButton button) {
  heard(InputEvent::Kind::buttonDown, index(button));
  press(buttons_[index(button)]);
}

void Input::gamepadButtonUp(GamepadButton button) {
  heard(InputEvent::Kind::buttonUp, index(button));
  release(buttons_[index(button)]);
}

void Input::gamepadAxis(GamepadAxis axis, float value) {
  heard(InputEvent::Kind::stick, static_cast<int>(axis), {}, value);
  // NaN would pass through clamp unchanged, so a value that is not finite centres the stick. The
  // listener has been given the raw value.
  sticks_[static_cast<int>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::text(std::string_view utf8) {
  heard(InputEvent::Kind::text, 0, {}, 0, false, utf8);
  typed_ += utf8;
}

// Does not report to the listener. The map's transparent comparison finds the name without
// building a string; one is made only when an axis is first set.
void Input::setVirtualAxis(std::string_view name, float value) {
  const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  auto it = virtualAxes_.find(name);
  if (it == virtualAxes_.end()) {
    virtualAxes_.emplace(std::string(name), v);
  } else {
    it->second = v;
  }
}

void Input::releaseGamepad() {
  heard(InputEvent::Kind::releaseGamepad);
  releasePad();
}

void Input::releasePad() {
  for (State& s : buttons_) release(s);
  sticks_.fill(0);
}

void Input::releaseAll() {
  heard(InputEvent::Kind::releaseAll);
  for (State& s : keys_) release(s);
  releasePad();
  // Works on a copy because liftPointer() erases fingers from pointers_, which would upset a loop
  // over the list itself.
  const std::vector<Pointer> held = pointers_;
  for (const Pointer& p : held)
    if (p.down) liftPointer(p.id, p.position);
}

void Input::heard(InputEvent::Kind kind, int code, glm::vec2 position, float value, bool repeat,
                  std::string_view typed) const {
  // Runs before the caller changes anything, so a listener that reads this object sees the state
  // from before the call.
  if (listener_) listener_(InputEvent{kind, code, position, value, repeat, std::string(typed)});
}

void Input::feed(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  const int code = event.code;
  // Codes index fixed arrays without a further check, so one outside the enum must be stopped
  // here. Pointer ids are looked up by search and need no range; the mouse's is negative.
  auto in = [code](int count) { return code >= 0 && code < count; };
  switch (event.kind) {
    case Kind::pointerDown:
      // Goes through the public calls, so a listener set during a replay hears the fed events as
      // well.
      return pointerDown(code, event.position);
    case Kind::pointerMove:
      return pointerMove(code, event.position);
    case Kind::pointerUp:
      return pointerUp(code, event.position);
    case Kind::keyDown:
      if (in(kKeyCount)) return keyDown(static_cast<Key>(code), event.repeat);
      break;
    case Kind::keyUp:
      if (in(kKeyCount)) return keyUp(static_cast<Key>(code));
      break;
    case Kind::buttonDown:
      if (in(kGamepadButtonCount)) return gamepadButtonDown(static_cast<GamepadButton>(code));
      break;
    case Kind::buttonUp:
      if (in(kGamepadButtonCount)) return gamepadButtonUp(static_cast<GamepadButton>(code));
      break;
    case Kind::stick:
      if (in(kGamepadAxisCount)) return gamepadAxis(static_cast<GamepadAxis>(code), event.value);
      break;
    case Kind::text:
      return text(event.text);
    case Kind::releaseAll:
      return releaseAll();
    case Kind::releaseGamepad:
      return releaseGamepad();
  }
  Log::warning("Input: ignored an event for an unknown key, button or stick " +
               std::to_string(code));
}

void Input::setFeedListener(std::function<void(const InputEvent&)> listener) {
  listener_ = std::move(listener);
}

float Input::virtualAxis(std::string_view name) const {
  auto it = virtualAxes_.find(name);
  return it == virtualAxes_.end() ? 0.0f : it->second;
}

float Input::axis(std::string_view name) const {
  const float onScreen = virtualAxis(name);
  // An on-screen value wins outright and is not added to the rest; once it is back at 0, keys and
  // pad count again.
  if (onScreen != 0) return onScreen;
  float v = 0;
  if (name == "Horizontal") {
    v = (keyHeld(Key::right) || buttonHeld(GamepadButton::dpadRight) ? 1.0f : 0.0f) -
        (keyHeld(Key::left) || buttonHeld(GamepadButton::dpadLeft) ? 1.0f : 0.0f) +
        gamepadAxisValue(GamepadAxis::leftX);
  } else if (name == "Vertical") {
    v = (keyHeld(Key::up) || buttonHeld(GamepadButton::dpadUp) ? 1.0f : 0.0f) -
        (keyHeld(Key::down) || buttonHeld(GamepadButton::dpadDown) ? 1.0f : 0.0f) +
        gamepadAxisValue(GamepadAxis::leftY);
  }
  // Opposite keys cancel to 0, and the right key with the stick at 0.5 adds up to 1.5, which is
  // cut to 1.
  return std::clamp(v, -1.0f, 1.0f);
}

std::optional<glm::vec2> Input::pointerPosition(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return p.position;
  return std::nullopt;
}

bool Input::anyPressed() const {
  auto pressed = [](const State& s) { return s.pressed; };
  // Every key press is also a keystroke: most frames have none to look through.
  return (!keyStrokes_.empty() && std::any_of(keys_.begin(), keys_.end(), pressed)) ||
         std::any_of(buttons_.begin(), buttons_.end(), pressed);
}

bool Input::anyPointerDown() const {
  return std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.down; });
}

// Must run after the frame's readers and before the next input is fed, or presses would be lost or
// seen twice. Pointers, sticks and virtual axes keep their values, since they describe a lasting
// state.
void Input::lateFrame() {
  for (State& s : keys_) s.pressed = s.released = false;
  for (State& s : buttons_) s.pressed = s.released = false;
  keyStrokes_.clear();
  pointerEvents_.clear();
  typed_.clear();
}

}  // namespace engine
