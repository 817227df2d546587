// A box collider: size in the object's local units, scaled by the object's lossy scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }
  void setSize(const glm::vec3& size);

  // A Bullet box of this local size at this world scale; mesh colliders use it for their bounds.
  static std::unique_ptr<btCollisionShape> boxShape(const glm::vec3& size, const glm::vec3& scale);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1};
};

}  // namespace engine
