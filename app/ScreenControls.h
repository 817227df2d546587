// Where the screen's controls are, as a person sees them: a button counts as shown when a tap at
// its centre would reach it (active, interactable, nothing drawn over it). Shared by the
// autoplayer, which taps them, and the browser page's state, which tells a test driver where to
// tap.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

// Whether a tap at the centre of an active, interactable button would reach it: the top-most
// target there is the button or something on it.
bool tapReaches(engine::Engine& engine, const engine::ui::Button& button);
// The button when a tap at its centre would reach it, or nullptr. Inline: most buttons asked about
// are hidden, and that is told without a call.
inline engine::ui::Button* shownButton(engine::Engine& engine, engine::ui::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->interactable()) return nullptr;
  return tapReaches(engine, *button) ? button : nullptr;
}

// The button's centre in drawable pixels from the bottom-left corner, where the pointer is read.
glm::vec2 buttonCentre(const engine::ui::Button& button);
