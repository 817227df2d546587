// One segment of a level: the creature it is built for, which picks the segment template and the
// HUD button, and whether its tutorial trigger is switched on.
#pragma once

#include "game/race/Animals.h"

namespace KALDOR {

struct Tracks {
  Animals _Animals = Animals::Leopard;
  bool isTutorial = false;

  bool operator==(const Tracks&) const = default;
};

}  // namespace KALDOR
