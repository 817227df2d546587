// The keyboard keys the game and its text fields listen to.
#pragma once

namespace engine {

enum class Key {
  space,
  enter,
  escape,
  backspace,
  del,
  tab,
  left,
  right,
  up,
  down,
  home,
  end,
  f2,
  f3,
  f11,
  digit0,
  digit1,
  digit2,
  digit3,
  digit4,
  digit5,
  digit6,
  digit7,
  digit8,
  digit9,
};

inline constexpr int kKeyCount = static_cast<int>(Key::digit9) + 1;

}  // namespace engine
