// What a collision callback learns about the contact: the other collider, its object and tag, the
// touching points and how fast the two bodies meet. Valid only during the callback.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0};   // points away from the other collider, towards this one
  float separation = 0;  // negative while the two overlap
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0};  // this body's velocity minus the other's

  GameObject& gameObject() const { return collider->gameObject(); }
  Transform& transform() const { return collider->transform(); }
  const std::string& tag() const { return collider->tag(); }
  bool compareTag(std::string_view tag) const { return collider->compareTag(tag); }
};

}  // namespace engine
