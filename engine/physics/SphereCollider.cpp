/*
 * Builds Bullet spheres from a radius and the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
  // Radius 0.5 at scale (1, -3, 2) gives 1.5; the minimum keeps a zero scale usable.
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, 1e-4f));
}

}  // namespace engine
