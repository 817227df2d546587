// An axis-aligned box in some space: what a mesh or collider covers locally, or in the world. The
// renderer culls and finds the ground under shadow blobs and decals with it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};

  static Bounds fromCenterSize(const glm::vec3& center, const glm::vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }

  void encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool contains(const glm::vec3& p) const {
    return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
  }
  // The box around this one after the transform m (for a world box from a local one).
  Bounds transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1));
    const glm::mat3 a = glm::mat3(m);
    const glm::vec3 e = extents();
    glm::vec3 r{0};
    for (int col = 0; col < 3; ++col) r += glm::abs(a[col]) * e[col];
    return {c - r, c + r};
  }
};

}  // namespace engine
