// A developer scene that shows the framework's item unlock widget at work: three items and a
// button (or Space) that awards 25 points to the next locked one; the widgets are built by the
// manager itself, and the scene opens on the next item's bar as stored. Start the app in it with
// --scene item-unlock. Its progress is stored under the item names, so a data folder of its own
// keeps the game's progress apart.
#pragma once

#include "engine/core/Engine.h"

namespace scenes {

void buildItemUnlockScene(engine::Engine& engine);

}  // namespace scenes
