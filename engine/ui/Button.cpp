/*
 * Sends pointer clicks through the same gated press that direct callers use.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::onPointerClick(PointerEventData&) {
  press();
}

void Button::press() {
  if (!isActiveAndEnabled() || !interactable()) return;
  onClick_.invoke();
}

}  // namespace engine::ui
