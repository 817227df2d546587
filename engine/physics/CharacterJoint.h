// A ball-and-socket joint with a twist limit about its axis and swing limits about the two axes
// across it, as in a ragdoll's limbs. It sits on an object with a Rigidbody and ties that body to
// connectedBody (or to a fixed point in the world without one). Limits are in degrees. A joint
// whose connected body is destroyed breaks for good.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class btConeTwistConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class CharacterJoint : public Component {
 public:
  CharacterJoint();
  ~CharacterJoint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(Rigidbody* body);
  // Where the joint sits, in this object's local space.
  const glm::vec3& anchor() const { return anchor_; }
  void setAnchor(const glm::vec3& anchor);
  // The anchor in the connected body's local space; worked out from the poses when the joint
  // first links, unless set.
  const glm::vec3& connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(const glm::vec3& anchor);
  // The twist axis and the first swing axis, in this object's local space.
  const glm::vec3& axis() const { return axis_; }
  void setAxis(const glm::vec3& axis);
  const glm::vec3& swingAxis() const { return swingAxis_; }
  void setSwingAxis(const glm::vec3& axis);
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  void setTwistLimits(float low, float high);
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void setSwingLimits(float swing1, float swing2);

  bool linked() const { return constraint_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  void relink();

  Ref<Rigidbody> connectedBody_;
  bool hasConnectedBody_ = false;  // stays set once that body is gone: the joint stays broken
  glm::vec3 anchor_{0};
  glm::vec3 connectedAnchor_{0};
  bool connectedAnchorSet_ = false;
  glm::vec3 axis_{1, 0, 0};
  glm::vec3 swingAxis_{0, 1, 0};
  float lowTwistLimit_ = -20;
  float highTwistLimit_ = 70;
  float swing1Limit_ = 40;
  float swing2Limit_ = 40;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint_;
  Rigidbody* linkedBody_ = nullptr;
  Rigidbody* linkedConnected_ = nullptr;
};

}  // namespace engine
