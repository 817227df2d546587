/*
 * Keeps a collider registered with the PhysicsWorld while enabled and has it placed again when its
 * shape, centre or trigger flag changes. bounds() caches its box against the transform's world
 * stamp.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) {
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  // All ones stands for no stamp, so the next bounds() works the box out again even if the object
  // has not moved.
  boundsAt_ = ~uint64_t{0};
  if (world_) world_->colliderChanged(*this);
}

Bounds Collider::bounds() const {
  // Asked for every frame (the racer's box), often while the object has not moved since.
  const uint64_t at = transform().worldStamp();
  if (at == boundsAt_) return bounds_;
  const glm::mat4& m = transform().localToWorldMatrix();
  const glm::vec3 scale = scaleOf(m);
  std::unique_ptr<btCollisionShape> temporary;
  const btCollisionShape* shape = shape_.get();
  // Without a stored shape, or with one made at another scale, a temporary one is measured and the
  // stored one is left untouched.
  if (!shape || shapeScale_ != scale) {
    temporary = makeShape(scale);
    shape = temporary.get();
  }
  btVector3 min, max;
  shape->getAabb(poseAt(m, center_), min, max);
  bounds_ = Bounds{toGlm(min), toGlm(max)};
  boundsAt_ = at;
  return bounds_;
}

void Collider::onEnable() {
  world_ = &engine().system<PhysicsWorld>();
  world_->addCollider(*this);
  world_->forgetParked();
}

void Collider::onDisable() {
  if (!world_) return;
  world_->removeCollider(*this);
  world_->forgetParked();
  world_ = nullptr;
}

}  // namespace engine
