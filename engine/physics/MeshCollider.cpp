/*
 * Stands in for a mesh with a Bullet box.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BoxCollider.h"

namespace engine {

void MeshCollider::setMeshBounds(const Bounds& local) {
  // Set before the centre, because setCenter has the shape rebuilt from it.
  size_ = local.size();
  setCenter(local.center());
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
  return BoxCollider::boxShape(size_, scale);
}

}  // namespace engine
