// The physics world's membership: colliders placed in Bullet on their own or as parts of their
// body's shape, bodies let in and out of the world, and joints linked while one of their bodies
// can move.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_groups;

// Walks from the collider's own object up through its parents, so a body on the same object wins
// over one higher up. Only bodies in bodies_ count; null means the collider stands alone.
Rigidbody* PhysicsWorld::nearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : bodies_)
      if (&rb->transform() == t) return rb;
  return nullptr;
}

// Everything is detached before anything is attached, so no compound rebuilt in the second loop
// picks up a listed collider still carrying its old body or shape.
void PhysicsWorld::reattachAll(const std::vector<Collider*>& which) {
  for (Collider* c : which) detach(*c);
  for (Collider* c : which) attach(*c);
}

void PhysicsWorld::attach(Collider& c) {
  const glm::mat4 m = c.transform().localToWorldMatrix();
  c.syncedStamp_ = c.transform().worldStamp();
  c.syncedBelowStamp_ = c.syncedStamp_;
  c.syncedParent_ = c.transform().parent();
  c.syncedBasis_ = glm::mat3(m);
  c.shapeScale_ = scaleOf(m);
  c.shape_ = c.makeShape(c.shapeScale_);
  // colliderOf reads this pointer to get from a Bullet contact back to the collider.
  c.shape_->setUserPointer(&c);
  c.attached_ = nearestBody(c);
  // A solid collider becomes part of its body's shape; a trigger keeps a collision object of its
  // own even when it has a body.
  if (c.attached_ && !c.isTrigger_) {
    rebuildCompound(*c.attached_);
  } else {
    insertStandalone(c, m);
  }
}

void PhysicsWorld::detach(Collider& c) {
  if (c.object_) {
    // Undoes both halves of the ignore set up in insertStandalone before the object is destroyed,
    // or the body would keep a pointer to it.
    if (c.attached_) {
      c.attached_->body_->setIgnoreCollisionCheck(c.object_.get(), false);
      c.object_->setIgnoreCollisionCheck(c.attached_->body_.get(), false);
    }
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.attached_ = nullptr;
  } else if (Rigidbody* rb = c.attached_) {
    // Cleared first so that the rebuild leaves this collider out. The shape is freed only at the
    // end, once the body no longer uses it.
    c.attached_ = nullptr;
    rebuildCompound(*rb);
  }
  c.childIndex_ = -1;
  c.shape_.reset();
}

int PhysicsWorld::groupOf(const Collider& c) const {
  if (!c.attached_) return c.isTrigger_ ? staticTrigger : staticSolid;
  if (c.attached_->isKinematic_) return c.isTrigger_ ? kinematicTrigger : kinematicSolid;
  return c.isTrigger_ ? dynamicTrigger : dynamicSolid;
}

void PhysicsWorld::insertStandalone(Collider& c, const glm::mat4& pose) {
  c.hasRoomyBox_ = false;
  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.object_;
  object.setCollisionShape(c.shape_.get());
  object.setUserPointer(&c);
  object.setWorldTransform(poseAt(pose, c.center_));
  if (c.isTrigger_)
    object.setCollisionFlags(object.getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (c.attached_) {
    object.setIgnoreCollisionCheck(c.attached_->body_.get(), true);
    c.attached_->body_->setIgnoreCollisionCheck(&object, true);
  }
  const int group = groupOf(c);
  world_->addCollisionObject(&object, group, maskOf(group));
  // A collider of no body never moves by itself; its box is refreshed when its object moves.
  if (!c.attached_) {
    object.setActivationState(ISLAND_SLEEPING);
    lowerFloorUnder(c);
  }
}

void PhysicsWorld::rebuildCompound(Rigidbody& rb) {
  btCompoundShape& compound = *rb.compound_;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  std::vector<Collider*> parts;
  for (Collider* c : colliders_)
    if (c->attached_ == &rb && !c->isTrigger_ && c->shape_) parts.push_back(c);
  // Only a collider centred on the body's own object shares the body's pose, so only then can its
  // shape stand in for the compound.
  if (parts.size() == 1 && &parts[0]->gameObject() == &rb.gameObject() &&
      parts[0]->center_ == glm::vec3(0)) {
    // The common racer: one collider on the body's own object needs no compound.
    parts[0]->childIndex_ = -1;
    rb.body_->setCollisionShape(parts[0]->shape_.get());
  } else {
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider at
    // (10, 2, 0) becomes a child at (0, 2, 0).
    const btTransform toBody = toBt(rb.transform().position(), rb.transform().rotation()).inverse();
    for (Collider* c : parts) {
      c->childIndex_ = compound.getNumChildShapes();
      compound.addChildShape(toBody * poseAt(c->transform().localToWorldMatrix(), c->center_),
                             c->shape_.get());
    }
    rb.body_->setCollisionShape(&compound);
  }
  // Re-entering the world drops contact points that named the old shapes; a body that gained its
  // first collider or lost its last one may enter or leave it.
  const bool wasInWorld = rb.body_->isInWorld();
  if (wasInWorld) withdrawBody(rb);
  rb.applyMassAndFactors();
  if (wasInWorld || (rb.registered_ && !dormant(rb))) insertBody(rb);
  // Constraints are redone only when the body really entered or left the world; a body that was
  // taken out and put straight back keeps its joints.
  if (wasInWorld != rb.body_->isInWorld()) {
    unlinkJointsOf(rb);
    linkPendingJoints();
  }
}

bool PhysicsWorld::dormant(const Rigidbody& rb) {
  // No collider and no way to move by itself (kinematic, or every axis frozen): it meets nothing
  // and goes nowhere, so Bullet need not step it. Its object's pose is still followed.
  return !rb.hasShape() && (rb.isKinematic_ || rb.constraints_ == RigidbodyConstraints::FreezeAll);
}

// Null counts as unable to move, so a joint with no connected body depends on its own body alone.
bool PhysicsWorld::movable(const Rigidbody* rb) {
  return rb && !rb->isKinematic_ && rb->body_->isInWorld();
}

void PhysicsWorld::insertBody(Rigidbody& rb) {
  if (rb.body_->isInWorld()) return;
  btRigidBody& body = *rb.body_;
  const Transform& t = rb.transform();
  const btTransform pose = toBt(t.position(), t.rotation());
  body.setWorldTransform(pose);
  // Bullet takes a kinematic body's velocity from the gap between these two transforms; a stale
  // one would read as a sudden jump.
  body.setInterpolationWorldTransform(pose);
  rb.syncedStamp_ = t.worldStamp();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // The state is forced because Bullet's plain setter will not leave DISABLE_DEACTIVATION, which a
  // body that was kinematic before still has.
  if (rb.isKinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  rb.leftWorld_ = false;
  rb.applyContinuousDetection();
  // A dormant body stops here, with its pose, flags and stamp already up to date.
  if (dormant(rb)) return;
  const bool empty = !rb.hasShape();
  const int group = rb.isKinematic_ ? kinematicSolid : dynamicSolid;
  // With a zero mask a body without colliders meets nothing, yet is still stepped and can be held
  // by joints.
  world_->addRigidBody(&body, group, empty ? 0 : maskOf(group));
}

void PhysicsWorld::withdrawBody(Rigidbody& rb) {
  if (rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());
}

void PhysicsWorld::unlinkJointsOf(Rigidbody& rb) {
  for (CharacterJoint* j : joints_)
    if (j->linkedBody_ == &rb || j->linkedConnected_ == &rb) unlink(*j);
}

// Joints already linked are skipped, so this can be called after any change that may let a waiting
// joint link.
void PhysicsWorld::linkPendingJoints() {
  for (CharacterJoint* j : joints_) {
    if (j->constraint_) continue;
    Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
    Rigidbody* b = j->connectedBody_.get();
    // A connected body that was set but is gone leaves the joint unlinked, instead of pinning it
    // to the world.
    if (!a || !a->registered_ || a == b || (j->hasConnectedBody_ && !b)) continue;
    if (b && !b->registered_) continue;
    // A joint between bodies that nothing moves holds nothing; it is linked once one of them can.
    if (!movable(a) && !movable(b)) continue;

    // Bullet's body frames carry no scale, so it goes into the anchor: (0, 1, 0) on an object
    // scaled by 2 becomes (0, 2, 0).
    const glm::vec3 scaleA = scaleOf(a->transform().localToWorldMatrix());
    const glm::vec3 twist = glm::normalize(j->axis_);
    // Removes the part of the swing axis along the twist: twist (1, 0, 0) and swing (1, 1, 0)
    // leave (0, 1, 0). If the two are parallel nothing is left, and a world axis well away from
    // the twist is used.
    glm::vec3 swing = j->swingAxis_ - twist * glm::dot(j->swingAxis_, twist);
    if (glm::length(swing) < 1e-6f)
      swing = glm::abs(twist.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    swing = glm::normalize(swing - twist * glm::dot(swing, twist));
    // The twist is the first column because Bullet's cone twist constraint twists about its
    // frame's x axis.
    const glm::mat3 basis(twist, swing, glm::cross(twist, swing));
    const btTransform frameA(toBt(glm::quat_cast(basis)), toBt(j->anchor_ * scaleA));
    const btTransform worldA = a->body_->getWorldTransform() * frameA;

    const float radians = glm::pi<float>() / 180;
    // Bullet takes one twist span for both directions, so the larger limit counts: -20 and 70
    // degrees give 70 either way, about 1.22 radians.
    const float twistSpan =
        std::max(std::abs(j->lowTwistLimit_), std::abs(j->highTwistLimit_)) * radians;
    if (b) {
      const glm::vec3 scaleB = scaleOf(b->transform().localToWorldMatrix());
      // Places the second frame exactly on the first at the bodies' current poses, so the joint
      // starts without strain; an anchor set by hand replaces only its origin.
      btTransform frameB = b->body_->getWorldTransform().inverse() * worldA;
      if (j->connectedAnchorSet_) {
        frameB.setOrigin(toBt(j->connectedAnchor_ * scaleB));
      } else {
        // Stored in the connected object's unscaled units; the lower bound avoids dividing by a
        // zero scale.
        j->connectedAnchor_ = toGlm(frameB.getOrigin()) / glm::max(scaleB, glm::vec3(1e-6f));
      }
      j->constraint_ =
          std::make_unique<btConeTwistConstraint>(*a->body_, *b->body_, frameA, frameB);
    } else {
      j->constraint_ = std::make_unique<btConeTwistConstraint>(*a->body_, frameA);
    }
    j->constraint_->setLimit(std::max(j->swing1Limit_ * radians, 1e-3f),
                             std::max(j->swing2Limit_ * radians, 1e-3f), twistSpan);
    // unlinkJointsOf finds the joint by these two; the second is null when the joint holds to the
    // world.
    j->linkedBody_ = a;
    j->linkedConnected_ = b;
    // True turns off collisions between the two linked bodies.
    world_->addConstraint(j->constraint_.get(), true);
  }
}

}  // namespace engine
