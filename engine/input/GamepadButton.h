// The buttons and sticks of a game controller, named by their place on the pad.
#pragma once

namespace engine {

enum class GamepadButton {
  a,
  b,
  x,
  y,
  leftShoulder,
  rightShoulder,
  dpadUp,
  dpadDown,
  dpadLeft,
  dpadRight,
  start,
  back,
};

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::back) + 1;

enum class GamepadAxis { leftX, leftY };

inline constexpr int kGamepadAxisCount = 2;

}  // namespace engine
