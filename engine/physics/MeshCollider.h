// A collider for a mesh, approximated by the mesh's bounding box in the object's local space (the
// centre of the box is the collider's centre).
#pragma once

#include "engine/core/Bounds.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // The local box of the mesh it stands for.
  void setMeshBounds(const Bounds& local);
  const glm::vec3& size() const { return size_; }

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1};
};

}  // namespace engine
