// A point in an animation clip at which the animator calls an operation by name on the components
// of its object (see NamedOperations).
#pragma once

#include <string>

namespace engine {

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
};

}  // namespace engine
