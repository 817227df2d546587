// Where the screen's controls are, as a person sees them: a button counts as shown when a tap at
// its centre would reach it (active, interactable, nothing drawn over it). Shared by the
// autoplayer, which taps them, and the browser page's state, which tells a test driver where to
// tap.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"

// The button when a tap at its centre would reach it, or nullptr.
engine::ui::Button* shownButton(engine::Engine& engine, engine::ui::Button* button);
// The button's centre in drawable pixels from the bottom-left corner, where the pointer is read.
glm::vec2 buttonCentre(const engine::ui::Button& button);
