// A sphere collider; its radius grows with the largest axis of the object's lossy scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
