// One hit of a ray test: the collider struck, where, its surface normal there, and how far along
// the ray.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;

  Transform& transform() const { return collider->transform(); }
};

}  // namespace engine
