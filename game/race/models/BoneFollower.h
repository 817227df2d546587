// Keeps its object on a bone of a rig, after every frame, the way a skinned mesh follows its
// skeleton: a hunter's body mesh stays on its hips whether the rig stands or lies as a ragdoll.
#pragma once

#include "engine/core/Engine.h"

class BoneFollower : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bone;

  void lateUpdate() override;
};
