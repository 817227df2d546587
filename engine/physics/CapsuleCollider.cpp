/*
 * Holds the capsule's local measures and builds a Bullet capsule from them at a given world scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Keeps the axis a valid index for makeShape.
  direction_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const int a = direction_;
  // A capsule stays round, so the larger scale across it wins: radius 0.5 along y at scale (1, 1,
  // 3) becomes 1.5.
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float radius = std::max(std::abs(radius_) * across, 1e-4f);
  // Bullet counts only the straight part between the caps.
  const float straight = std::max(std::abs(height_) * s[a] - 2 * radius, 0.0f);
  // Height 2 with radius 0.5 leaves 1 straight; too short a height leaves 0, a sphere.
  if (a == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

}  // namespace engine
