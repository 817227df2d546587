#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& size) {
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
  return boxShape(size_, scale);
}

std::unique_ptr<btCollisionShape> BoxCollider::boxShape(const glm::vec3& size,
                                                        const glm::vec3& scale) {
  const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // The margin lies inside the box; thin boxes need a thinner one to keep their shape.
  box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace engine
