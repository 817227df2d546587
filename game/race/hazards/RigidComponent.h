// One physical part of a hunter's ragdoll: its body, its joint to the part above and the joint's
// connected anchor as it was when the rig was read.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

struct RigidComponent {
  engine::Ref<engine::Rigidbody> RigidBody;
  engine::Ref<engine::CharacterJoint> Joint;  // absent for a part without a joint
  glm::vec3 ConnectedAnchorDefault{0};
};
