// One authored animation: its name, how long it runs, whether it loops, and its events in time
// order. Models pose themselves from the clip and time the animator reports.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
};

}  // namespace engine
