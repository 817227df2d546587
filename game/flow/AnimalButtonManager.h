// One level index's record of which animal buttons it offers; authored data with no behaviour
// beyond the revive marking the revived creature's entry.
#pragma once

#include <string>
#include <vector>

#include "game/race/Animals.h"

struct AnimalButtonManager {
  std::string levelNumber;  // a label
  std::vector<Animals> _Animals;
  std::vector<bool> isActive = std::vector<bool>(kAnimalCount, false);
};
