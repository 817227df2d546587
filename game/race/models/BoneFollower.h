// Keeps its object on a bone of a rig, after every frame, the way a skinned mesh follows its
// skeleton: a hunter's body mesh stays on its hips whether the rig stands or lies as a ragdoll.
// A frame in which neither the bone nor the object moved (a ragdoll at rest, a rig holding a pose)
// leaves the object alone: placing it again would give it the pose it already has.
#pragma once

#include <cstdint>

#include "engine/core/Engine.h"

class BoneFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bone;

  void lateUpdate() override;

 private:
  // The bone the object was last placed on, and the world stamps of the two right after.
  engine::Ref<engine::GameObject> placedOn_;
  uint64_t boneStamp_ = 0;
  uint64_t ownStamp_ = 0;
};
