// Lets keys and game-pad buttons press a button: its own keys (Space for tap to play, Esc for a
// close control), or a place in a numbered row (the digit keys 1 ... 9, 0 press the row's visible
// buttons from left to right; X, Y and the shoulders press its first four on a game pad). When
// several visible buttons answer the same key, the one drawn on top takes it. Resolved once a
// frame by ShortcutSystem.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/Key.h"

namespace engine::ui {

class Button;

class ButtonShortcut : public Component {
 public:
  std::vector<Key> keys;
  std::vector<GamepadButton> padButtons;
  // In the numbered row (row 0) or not (-1).
  int row = -1;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine::ui
