// The testers' tools on the race screen: the hidden developer-login and log-console controls in
// the start page's top-right corner, the login panel, the developer-mode bar, the log console's
// window, the debug overlays on the debug level panel and the consent control of the start page.
// Built over every other panel.
#pragma once

#include "engine/core/Engine.h"

class UIManager;

namespace scenes::panels {

// F2 held counts as holding the developer-login control.
void DeveloperTools(engine::Engine& engine, engine::Transform& canvas, UIManager& ui);
// The notes the game leaves in the log once a run, at start-up.
void StartupNotes(engine::Engine& engine);

}  // namespace scenes::panels
