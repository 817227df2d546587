// The game's sounds and music themes, synthesized from code in place of recorded assets.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.h"

namespace sound {

class SoundBank {
 public:
  // Every name of the game's sound table that has a clip of its own: the effects, each
  // creature's voice (named after the creature) and the coin pickups "Coin1" to "Coin3". The
  // table's "Theme" entry has none; it plays one of the themes.
  static const std::vector<std::string>& soundNames();
  // "Theme1" (a bright jungle run), "Theme2" (calm and sunny), "Theme3" (a driving chase).
  static const std::vector<std::string>& themeNames();

  // Puts a recipe for every sound and theme into the library; clips are built on first use.
  static void addTo(engine::ClipLibrary& library);
};

}  // namespace sound
