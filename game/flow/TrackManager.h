// One entry of the game's segment table, per creature: the template a segment of that creature is
// built from and the segment's length along the race direction.
#pragma once

#include <string>

#include "engine/core/Template.h"

struct TrackManager {
  std::string name;  // a label, not read by the game
  engine::Template animalTrack;
  float zPos = 0;
};
