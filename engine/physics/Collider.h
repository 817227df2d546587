// Base of the shapes that give a scene object a physical extent. A collider belongs to the nearest
// enabled Rigidbody on its object or above it (several colliders form one compound body), or is
// static without one (a collider moved under another parent finds its body again). A trigger
// collider reports overlaps instead of pushing back. The shape
// follows the object's pose and lossy scale; disabling the collider or deactivating its object
// takes it out of the world and ends its contacts without any leaving callback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  const glm::vec3& center() const { return center_; }
  void setCenter(const glm::vec3& center);

  const std::string& tag() const { return gameObject().tag(); }
  bool compareTag(std::string_view tag) const { return gameObject().compareTag(tag); }
  // The body this collider moves with; nullptr for a static collider or one out of the world.
  Rigidbody* attachedRigidbody() const { return attached_; }
  // The world-space box around the shape at the object's current pose.
  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  // The Bullet shape at this world scale, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
  // Rebuilds the shape after a size change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;

  glm::vec3 center_{0};
  bool isTrigger_ = false;

  PhysicsWorld* world_ = nullptr;
  uint32_t id_ = 0;  // registration order; fixes the order contacts are delivered in
  std::unique_ptr<btCollisionShape> shape_;
  glm::vec3 shapeScale_{0};
  // A static or trigger collider lives in its own Bullet object; a solid collider of a body is a
  // child of the body's compound shape.
  std::unique_ptr<btCollisionObject> object_;
  Rigidbody* attached_ = nullptr;
  int childIndex_ = -1;  // position in the body's compound shape; -1 when it is the body's shape
  uint64_t syncedStamp_ = 0;       // the object's world stamp when the shape was last placed
  uint64_t syncedBelowStamp_ = 0;  // the same for the objects between it and its body
  int stillSteps_ = 0;             // steps in a row the sync found its object where it was
  // A static collider that moves (a bobbing coin) gets a roomy box in the broadphase, left alone
  // while the shape stays inside it.
  bool hasRoomyBox_ = false;
  glm::vec3 roomyMin_{0};
  glm::vec3 roomyMax_{0};
  const Transform* syncedParent_ = nullptr;
  glm::mat3 syncedBasis_{0};  // rotation and scale of the object's world matrix when last placed
  // What bounds() last gave and the object's world stamp then; a change to the shape forgets it.
  mutable Bounds bounds_;
  mutable uint64_t boundsAt_ = ~uint64_t{0};
};

}  // namespace engine
