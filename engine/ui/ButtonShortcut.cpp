/*
 * Keeps the shortcut registered with the engine's ShortcutSystem only while the component is
 * enabled.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/ui/ShortcutSystem.h"

namespace engine::ui {

void ButtonShortcut::onEnable() {
  engine().system<ShortcutSystem>().add(*this);
}

void ButtonShortcut::onDisable() {
  engine().system<ShortcutSystem>().remove(*this);
}

}  // namespace engine::ui
