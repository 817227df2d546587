// How the result screen presents one animal's unlock: its picture on the progress bar and the line
// shown when it unlocks. One entry per animal, indexed by Animals value, all set in the scene.
#pragma once

#include <string>

#include "engine/ui/Sprite.h"

struct SliderManager {
  std::string name;  // a label for the authors
  const engine::ui::Sprite* _Spirite = nullptr;
  std::string unlockText;
};
