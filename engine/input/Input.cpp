#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Input::press(State& s) {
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
  if (!acceptPosition("a pointer press", pixel)) return;
  Pointer* p = findPointer(id);
  if (p && p->down) {
    pointerMove(id, pixel);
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
  if (!acceptPosition("a pointer move", pixel)) return;
  Pointer* p = findPointer(id);
  if (!p) {
    if (id != mousePointerId) return;
    pointers_.push_back({id, pixel, false});
    p = &pointers_.back();
  }
  if (p->position == pixel) return;
  p->position = pixel;
  pointerEvents_.push_back({PointerEvent::Type::move, id, pixel});
}

void Input::pointerUp(int id, glm::vec2 pixel) {
  if (!acceptPosition("a pointer release", pixel)) return;
  Pointer* p = findPointer(id);
  if (!p || !p->down) return;
  p->position = pixel;
  p->down = false;
  pointerEvents_.push_back({PointerEvent::Type::up, id, pixel});
  if (id != mousePointerId) std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
}

void Input::keyDown(Key key, bool repeat) {
  keyStrokes_.push_back(key);
  if (!repeat || !keys_[index(key)].held) press(keys_[index(key)]);
}

void Input::keyUp(Key key) {
  release(keys_[index(key)]);
}

void Input::gamepadButtonDown(GamepadButton button) {
  press(buttons_[index(button)]);
}

void Input::gamepadButtonUp(GamepadButton button) {
  release(buttons_[index(button)]);
}

void Input::gamepadAxis(GamepadAxis axis, float value) {
  sticks_[static_cast<int>(axis)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::text(std::string_view utf8) {
  typed_ += utf8;
}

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
  for (State& s : buttons_) release(s);
  sticks_.fill(0);
}

void Input::releaseAll() {
  for (State& s : keys_) release(s);
  releaseGamepad();
  const std::vector<Pointer> held = pointers_;
  for (const Pointer& p : held)
    if (p.down) pointerUp(p.id, p.position);
}

float Input::virtualAxis(std::string_view name) const {
  auto it = virtualAxes_.find(name);
  return it == virtualAxes_.end() ? 0.0f : it->second;
}

float Input::axis(std::string_view name) const {
  const float onScreen = virtualAxis(name);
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

void Input::lateFrame() {
  for (State& s : keys_) s.pressed = s.released = false;
  for (State& s : buttons_) s.pressed = s.released = false;
  keyStrokes_.clear();
  pointerEvents_.clear();
  typed_.clear();
}

}  // namespace engine
