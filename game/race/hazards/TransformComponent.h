// One node of a hunter's rig as the ragdoll blend sees it: the pose of the collapsed ragdoll and
// the pose the blend wrote last, both in the node's local space.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct TransformComponent {
  engine::Ref<engine::GameObject> Transform;
  glm::quat PrivRotation{1, 0, 0, 0};
  glm::quat StoredRotation{1, 0, 0, 0};
  glm::vec3 PrivPosition{0};
  glm::vec3 StoredPosition{0};
};
