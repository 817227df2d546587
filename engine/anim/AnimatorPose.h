// Where an animator stands after an advance, for the model it drives: the state, its clip and the
// time into that clip (already wrapped for looping clips, held at the end for the others).
#pragma once

#include <string>

namespace engine {

struct AnimationClip;

struct AnimatorPose {
  const std::string* state = nullptr;
  const AnimationClip* clip = nullptr;  // nullptr for a state without a clip
  float clipTime = 0;
  float normalizedTime = 0;  // whole loops counted: 2.25 is a quarter into the third loop
};

}  // namespace engine
