// An axis-aligned box in world space: what colliders and meshes report as their extent.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};  // half the size on each axis

  static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool contains(const glm::vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
  bool intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - other.center), extents + other.extents));
  }
  glm::vec3 closestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace engine
