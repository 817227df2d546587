// The finish line's counter of crossings: each racer adds one as it crosses, so the player's place
// is the count right after its own crossing. Its object's position is the end of the race.
#pragma once

#include "engine/core/Engine.h"

class LevelFinishManager : public engine::Component {
 public:
  static inline engine::Ref<LevelFinishManager> instance;
  static engine::Ref<LevelFinishManager> Instance();

  int positionCounter = 0;
};
