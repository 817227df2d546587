/*
 * Stores the joint's settings and keeps it registered with the PhysicsWorld while enabled. Each
 * setter ends in relink, which takes a registered joint out and adds it again; on a disabled joint
 * the values just wait for onEnable.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // Kept apart from the reference, so a joint meant for the world can be told from one whose body
  // is gone.
  hasConnectedBody_ = body != nullptr;
  relink();
}

void CharacterJoint::setAnchor(const glm::vec3& anchor) {
  anchor_ = anchor;
  relink();
}

void CharacterJoint::setConnectedAnchor(const glm::vec3& anchor) {
  connectedAnchor_ = anchor;
  connectedAnchorSet_ = true;
  relink();
}

void CharacterJoint::setAxis(const glm::vec3& axis) {
  axis_ = axis;
  relink();
}

void CharacterJoint::setSwingAxis(const glm::vec3& axis) {
  swingAxis_ = axis;
  relink();
}

void CharacterJoint::setTwistLimits(float low, float high) {
  lowTwistLimit_ = low;
  highTwistLimit_ = high;
  relink();
}

void CharacterJoint::setSwingLimits(float swing1, float swing2) {
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  relink();
}

void CharacterJoint::relink() {
  if (!world_) return;
  // Removal comes first: it drops the old constraint and wakes the bodies it tied.
  world_->removeJoint(*this);
  world_->addJoint(*this);
}

void CharacterJoint::onEnable() {
  world_ = &engine().system<PhysicsWorld>();
  world_->addJoint(*this);
}

void CharacterJoint::onDisable() {
  if (!world_) return;
  world_->removeJoint(*this);
  world_ = nullptr;
}

}  // namespace engine
