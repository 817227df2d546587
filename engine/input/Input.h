// The player's input for the frame: pointers (mouse and fingers), keys, a game controller, typed
// text and the named axes. The platform (or a test) feeds it between frames; game code and the UI
// read it during the frame. What happened "this frame" is forgotten after the late-update hooks.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Engine;

class Input : public EngineSystem {
 public:
  // The mouse is one pointer among the fingers, with this id.
  static constexpr int mousePointerId = -1;

  struct Pointer {
    int id;
    glm::vec2 position;  // window pixels from the bottom-left corner
    bool down;
  };

  explicit Input(Engine& engine) : engine_(engine) {}

  Engine& engine() const { return engine_; }

  // ---- fed by the platform and by tests; positions in window pixels from the bottom-left corner
  void pointerDown(int id, glm::vec2 pixel);
  // A move of a pointer that is not down is a hover (the mouse only).
  void pointerMove(int id, glm::vec2 pixel);
  void pointerUp(int id, glm::vec2 pixel);
  // A repeat (key held long enough for the system to repeat it) is a keystroke but not a press.
  void keyDown(Key key, bool repeat = false);
  void keyUp(Key key);
  void gamepadButtonDown(GamepadButton button);
  void gamepadButtonUp(GamepadButton button);
  // Stick deflection in -1..1, right and up positive.
  void gamepadAxis(GamepadAxis axis, float value);
  void text(std::string_view utf8);
  // Axes set by on-screen controls (the touch pad sets "Horizontal"); clamped to -1..1.
  void setVirtualAxis(std::string_view name, float value);
  // Lets go of every key, button and pointer, e.g. when the window loses focus.
  void releaseAll();
  // Lets go of the controller's buttons and centres its stick, e.g. when it is unplugged.
  void releaseGamepad();
  // Any of the calls above, as a value (a replay feeds a recording with it).
  void feed(const InputEvent& event);
  // Hears every call above as it is made (not the on-screen axes, which the game itself sets), so
  // that a run can be recorded; nullptr stops it.
  void setFeedListener(std::function<void(const InputEvent&)> listener);

  // ---- read during the frame
  bool keyHeld(Key key) const { return keys_[index(key)].held; }
  bool keyPressed(Key key) const { return keys_[index(key)].pressed; }
  bool keyReleased(Key key) const { return keys_[index(key)].released; }
  // Presses and repeats of this frame in order; text fields edit with these.
  const std::vector<Key>& keyStrokes() const { return keyStrokes_; }

  // Whether any key or game-pad button was pressed this frame.
  bool anyPressed() const;

  bool buttonHeld(GamepadButton b) const { return buttons_[index(b)].held; }
  bool buttonPressed(GamepadButton b) const { return buttons_[index(b)].pressed; }
  bool buttonReleased(GamepadButton b) const { return buttons_[index(b)].released; }
  float gamepadAxisValue(GamepadAxis axis) const { return sticks_[static_cast<int>(axis)]; }

  // "Horizontal" and "Vertical": the on-screen control's value when it is non-zero, otherwise the
  // arrow keys, the d-pad and the left stick together, in -1..1. Other names read their virtual
  // axis, 0 when none was set.
  float axis(std::string_view name) const;
  float virtualAxis(std::string_view name) const;

  // Pointers that are down, and the mouse once it has been seen.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  std::optional<glm::vec2> pointerPosition(int id) const;
  bool anyPointerDown() const;
  // Every pointer press, move and release of this frame, in order.
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  // The text typed this frame, UTF-8.
  const std::string& typedText() const { return typed_; }

  void lateFrame() override;

 private:
  struct State {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  static int index(Key key) { return static_cast<int>(key); }
  static int index(GamepadButton b) { return static_cast<int>(b); }
  static void press(State& s);
  static void release(State& s);
  bool acceptPosition(const char* what, glm::vec2 pixel) const;
  Pointer* findPointer(int id);
  // Tells the listener, if any, of a call.
  void heard(InputEvent::Kind kind, int code = 0, glm::vec2 position = glm::vec2(0),
             float value = 0, bool repeat = false, std::string_view typed = {}) const;
  // The calls as they act, without telling the listener (they call each other).
  void movePointer(int id, glm::vec2 pixel);
  void liftPointer(int id, glm::vec2 pixel);
  void releasePad();

  Engine& engine_;
  std::array<State, kKeyCount> keys_{};
  std::array<State, kGamepadButtonCount> buttons_{};
  std::array<float, kGamepadAxisCount> sticks_{};
  std::vector<Key> keyStrokes_;
  std::vector<Pointer> pointers_;
  std::vector<PointerEvent> pointerEvents_;
  std::string typed_;
  std::map<std::string, float, std::less<>> virtualAxes_;
  std::function<void(const InputEvent&)> listener_;
};

}  // namespace engine
