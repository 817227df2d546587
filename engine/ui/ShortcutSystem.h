// Turns this frame's key and game-pad presses into button presses for every live ButtonShortcut,
// except while a focused text field takes the keys (Enter ends its edit first, so it still
// presses the confirm control after it).
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class ButtonShortcut;

class ShortcutSystem : public EngineSystem {
 public:
  explicit ShortcutSystem(Engine& engine) : engine_(engine) {}

  void add(ButtonShortcut& shortcut) { shortcuts_.push_back(&shortcut); }
  void remove(ButtonShortcut& shortcut);
  void animate(const Time& time) override;

 private:
  Engine& engine_;
  std::vector<ButtonShortcut*> shortcuts_;
};

}  // namespace engine::ui
