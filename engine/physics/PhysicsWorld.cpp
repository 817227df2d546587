#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Collision groups. Solid colliders meet when at least one of them is on a dynamic body; a trigger
// reports an overlap when at least one side has a body, dynamic or kinematic. Queries see all.
enum Group : int {
  staticSolid = 1 << 6,
  staticTrigger = 1 << 7,
  kinematicSolid = 1 << 8,
  kinematicTrigger = 1 << 9,
  dynamicSolid = 1 << 10,
  dynamicTrigger = 1 << 11,
  query = 1 << 12,
  everything = staticSolid | staticTrigger | kinematicSolid | kinematicTrigger | dynamicSolid |
               dynamicTrigger | query,
  solids = staticSolid | kinematicSolid | dynamicSolid,
};

int maskOf(int group) {
  switch (group) {
    case staticSolid:
      return dynamicSolid | kinematicTrigger | dynamicTrigger | query;
    case staticTrigger:
      return kinematicSolid | kinematicTrigger | dynamicSolid | dynamicTrigger | query;
    case kinematicSolid:
      return dynamicSolid | staticTrigger | kinematicTrigger | dynamicTrigger | query;
    default:
      return everything;
  }
}

// Scene objects are tested against Bullet's copy every step; tiny float noise is no move.
bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

int depthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// How close two colliders count as touching. A body the solver holds against a wall rests at
// about zero separation, a hair on either side of it from one step to the next; without some room
// a body pressed to a wall before it could break it would never be reported as meeting it.
constexpr float touching = 0.005f;

// A body that slides along walls (Rigidbody::setSlidesAlongWalls) meets steep faces without
// friction: pushed into a wall it would otherwise hang there, the push outweighing gravity.
bool wallContact(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                 const btCollisionObjectWrapper*, int, int) {
  constexpr float steep = 0.7f;  // the upright part of a face's normal, under about 45 degrees
  if (std::abs(point.m_normalWorldOnB.y()) < steep) point.m_combinedFriction = 0;
  return true;
}

uint64_t pairKey(uint32_t idA, uint32_t idB) {
  return (uint64_t(std::min(idA, idB)) << 32) | std::max(idA, idB);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  world_->setGravity(toBt(gravity_));
  gDeactivationTime = 0.4f;
  gContactAddedCallback = wallContact;
  // Static colliders are few and rarely move: their boxes are refreshed when they do.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (CharacterJoint* j : joints_)
    if (j->constraint_) world_->removeConstraint(j->constraint_.get());
  for (Collider* c : colliders_)
    if (c->object_) world_->removeCollisionObject(c->object_.get());
  for (Rigidbody* rb : bodies_)
    if (rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(toBt(gravity));
  for (Rigidbody* rb : bodies_) {
    rb->applyGravity();
    rb->body_->activate(true);
  }
}

// ---- registration

void PhysicsWorld::addCollider(Collider& c) {
  if (c.id_ == 0) c.id_ = nextId_++;
  colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), &c,
                                     [](Collider* a, Collider* b) { return a->id_ < b->id_; }),
                    &c);
  attach(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  // Bodies resting on it must not sleep on in mid-air.
  for (const Pair& p : previous_)
    if (p.a == &c || p.b == &c)
      if (Rigidbody* other = (p.a == &c ? p.b : p.a)->attached_) other->body_->activate(true);
  forgetContactsOf(c);
  detach(c);
  std::erase(colliders_, &c);
}

void PhysicsWorld::colliderChanged(Collider& c) {
  detach(c);
  attach(c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  rb.depth_ = depthOf(rb.transform());
  bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), &rb,
                                  [](Rigidbody* a, Rigidbody* b) { return a->depth_ < b->depth_; }),
                 &rb);
  rb.registered_ = true;
  rb.applyMassAndFactors();
  insertBody(rb);
  // Colliders at or below this body now belong to it.
  std::vector<Collider*> claimed;
  for (Collider* c : colliders_)
    if (&c->gameObject() == &rb.gameObject() || c->transform().isChildOf(rb.transform()))
      if (nearestBody(*c) != c->attached_) claimed.push_back(c);
  reattachAll(claimed);
  linkPendingJoints();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  rb.registered_ = false;
  unlinkJointsOf(rb);
  withdrawBody(rb);
  std::erase(bodies_, &rb);
  std::vector<Collider*> orphans;
  for (Collider* c : colliders_)
    if (c->attached_ == &rb) orphans.push_back(c);
  reattachAll(orphans);
  rb.hasMove_ = false;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
  unlinkJointsOf(rb);
  withdrawBody(rb);
  rb.body_->setLinearVelocity(btVector3(0, 0, 0));
  rb.body_->setAngularVelocity(btVector3(0, 0, 0));
  rb.applyMassAndFactors();
  insertBody(rb);
  // A body's triggers sit in groups that depend on its kind.
  std::vector<Collider*> triggers;
  for (Collider* c : colliders_)
    if (c->attached_ == &rb && c->isTrigger_) triggers.push_back(c);
  reattachAll(triggers);
  linkPendingJoints();
}

void PhysicsWorld::constraintsChanged(Rigidbody& rb) {
  if (rb.body_->isInWorld() != dormant(rb)) return;
  unlinkJointsOf(rb);
  withdrawBody(rb);
  insertBody(rb);
  linkPendingJoints();
}

void PhysicsWorld::addJoint(CharacterJoint& joint) {
  if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
  linkPendingJoints();
}

void PhysicsWorld::removeJoint(CharacterJoint& joint) {
  unlink(joint);
  std::erase(joints_, &joint);
}

void PhysicsWorld::unlink(CharacterJoint& joint) {
  if (!joint.constraint_) return;
  world_->removeConstraint(joint.constraint_.get());
  joint.constraint_.reset();
  // A body resting on the joint must not sleep through losing it.
  for (Rigidbody* rb : {joint.linkedBody_, joint.linkedConnected_})
    if (rb) rb->body_->activate(true);
  joint.linkedBody_ = joint.linkedConnected_ = nullptr;
}

// ---- placing colliders in Bullet

Rigidbody* PhysicsWorld::nearestBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : bodies_)
      if (&rb->transform() == t) return rb;
  return nullptr;
}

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
  c.shape_->setUserPointer(&c);
  c.attached_ = nearestBody(c);
  if (c.attached_ && !c.isTrigger_) {
    rebuildCompound(*c.attached_);
  } else {
    insertStandalone(c, m);
  }
}

void PhysicsWorld::detach(Collider& c) {
  if (c.object_) {
    if (c.attached_) {
      c.attached_->body_->setIgnoreCollisionCheck(c.object_.get(), false);
      c.object_->setIgnoreCollisionCheck(c.attached_->body_.get(), false);
    }
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.attached_ = nullptr;
  } else if (Rigidbody* rb = c.attached_) {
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

void PhysicsWorld::lowerFloorUnder(const Collider& c) {
  btVector3 min, max;
  c.shape_->getAabb(c.object_->getWorldTransform(), min, max);
  lowerFloor(toGlm(min));
}

void PhysicsWorld::lowerFloor(const glm::vec3& staticBottom) {
  // The floor only sinks during a scene, since a collider switched off may come back; a new scene
  // starts from the static colliders that outlived the old one.
  const float floor = staticBottom.y - fallDepth;
  if (!hasFloor_ || floor < floor_) floor_ = floor;
  hasFloor_ = true;
}

void PhysicsWorld::leaveWorld(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.forceActivationState(DISABLE_SIMULATION);
  rb.leftWorld_ = true;
}

void PhysicsWorld::rebuildCompound(Rigidbody& rb) {
  btCompoundShape& compound = *rb.compound_;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  std::vector<Collider*> parts;
  for (Collider* c : colliders_)
    if (c->attached_ == &rb && !c->isTrigger_ && c->shape_) parts.push_back(c);
  if (parts.size() == 1 && &parts[0]->gameObject() == &rb.gameObject() &&
      parts[0]->center_ == glm::vec3(0)) {
    // The common racer: one collider on the body's own object needs no compound.
    parts[0]->childIndex_ = -1;
    rb.body_->setCollisionShape(parts[0]->shape_.get());
  } else {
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

bool PhysicsWorld::movable(const Rigidbody* rb) {
  return rb && !rb->isKinematic_ && rb->body_->isInWorld();
}

void PhysicsWorld::insertBody(Rigidbody& rb) {
  if (rb.body_->isInWorld()) return;
  btRigidBody& body = *rb.body_;
  const Transform& t = rb.transform();
  const btTransform pose = toBt(t.position(), t.rotation());
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  rb.syncedStamp_ = t.worldStamp();
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (rb.isKinematic_) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  rb.leftWorld_ = false;
  rb.applyContinuousDetection();
  if (dormant(rb)) return;
  const bool empty = !rb.hasShape();
  const int group = rb.isKinematic_ ? kinematicSolid : dynamicSolid;
  world_->addRigidBody(&body, group, empty ? 0 : maskOf(group));
}

void PhysicsWorld::withdrawBody(Rigidbody& rb) {
  if (rb.body_->isInWorld()) world_->removeRigidBody(rb.body_.get());
}

void PhysicsWorld::unlinkJointsOf(Rigidbody& rb) {
  for (CharacterJoint* j : joints_)
    if (j->linkedBody_ == &rb || j->linkedConnected_ == &rb) unlink(*j);
}

void PhysicsWorld::linkPendingJoints() {
  for (CharacterJoint* j : joints_) {
    if (j->constraint_) continue;
    Rigidbody* a = j->gameObject().getComponent<Rigidbody>();
    Rigidbody* b = j->connectedBody_.get();
    if (!a || !a->registered_ || a == b || (j->hasConnectedBody_ && !b)) continue;
    if (b && !b->registered_) continue;
    // A joint between bodies that nothing moves holds nothing; it is linked once one of them can.
    if (!movable(a) && !movable(b)) continue;

    const glm::vec3 scaleA = scaleOf(a->transform().localToWorldMatrix());
    const glm::vec3 twist = glm::normalize(j->axis_);
    glm::vec3 swing = j->swingAxis_ - twist * glm::dot(j->swingAxis_, twist);
    if (glm::length(swing) < 1e-6f)
      swing = glm::abs(twist.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    swing = glm::normalize(swing - twist * glm::dot(swing, twist));
    const glm::mat3 basis(twist, swing, glm::cross(twist, swing));
    const btTransform frameA(toBt(glm::quat_cast(basis)), toBt(j->anchor_ * scaleA));
    const btTransform worldA = a->body_->getWorldTransform() * frameA;

    const float radians = glm::pi<float>() / 180;
    const float twistSpan =
        std::max(std::abs(j->lowTwistLimit_), std::abs(j->highTwistLimit_)) * radians;
    if (b) {
      const glm::vec3 scaleB = scaleOf(b->transform().localToWorldMatrix());
      btTransform frameB = b->body_->getWorldTransform().inverse() * worldA;
      if (j->connectedAnchorSet_) {
        frameB.setOrigin(toBt(j->connectedAnchor_ * scaleB));
      } else {
        j->connectedAnchor_ = toGlm(frameB.getOrigin()) / glm::max(scaleB, glm::vec3(1e-6f));
      }
      j->constraint_ =
          std::make_unique<btConeTwistConstraint>(*a->body_, *b->body_, frameA, frameB);
    } else {
      j->constraint_ = std::make_unique<btConeTwistConstraint>(*a->body_, frameA);
    }
    j->constraint_->setLimit(std::max(j->swing1Limit_ * radians, 1e-3f),
                             std::max(j->swing2Limit_ * radians, 1e-3f), twistSpan);
    j->linkedBody_ = a;
    j->linkedConnected_ = b;
    world_->addConstraint(j->constraint_.get(), true);
  }
}

// ---- the step

void PhysicsWorld::fixedStep(float dt) {
  inStep_ = true;
  syncFromScene();
  applyMoves(dt);
  world_->stepSimulation(dt, 0);
  syncToScene();
  gatherContacts();
  inStep_ = false;
  deliverContacts();
}

void PhysicsWorld::syncFromScene() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    Transform& t = rb->transform();
    if (rb->isKinematic_ && rb->hasMove_ && inStep_) {
      t.setPosition(rb->moveTarget_);
      rb->hasMove_ = false;
    }
    const uint64_t stamp = t.worldStamp();
    if (stamp == rb->syncedStamp_) continue;
    rb->syncedStamp_ = stamp;
    const btTransform pose = toBt(t.position(), t.rotation());
    body.setWorldTransform(pose);
    // Bullet works a kinematic body's velocity out from its move, unless it was a teleport; a
    // dynamic body moved by code since the last step always teleports.
    const bool teleport = !rb->isKinematic_ || rb->teleport_;
    rb->teleport_ = false;
    if (!teleport) continue;
    body.setInterpolationWorldTransform(pose);
    if (rb->isKinematic_) continue;
    if (!body.isInWorld()) continue;
    if (rb->leftWorld_) {
      rb->leftWorld_ = false;
      body.forceActivationState(ACTIVE_TAG);
    }
    body.activate(true);
    world_->updateSingleAabb(&body);
  }
  for (Collider* c : colliders_) syncCollider(*c);
}

void PhysicsWorld::syncCollider(Collider& c) {
  const uint64_t stamp = c.transform().worldStamp();
  if (stamp == c.syncedStamp_) return;
  const glm::mat4 m = c.transform().localToWorldMatrix();
  if (c.object_ && c.transform().parent() == c.syncedParent_ && glm::mat3(m) == c.syncedBasis_) {
    // Moved without turning or scaling (a coin's bob): only the shape's origin follows.
    c.syncedStamp_ = stamp;
    btTransform pose = c.object_->getWorldTransform();
    pose.setOrigin(toBt(glm::vec3(m * glm::vec4(c.center_, 1))));
    placeObject(c, pose);
    return;
  }
  const glm::vec3 scale = scaleOf(m);
  const bool reparented =
      c.transform().parent() != c.syncedParent_ && nearestBody(c) != c.attached_;
  if (reparented || glm::any(glm::greaterThan(glm::abs(scale - c.shapeScale_), glm::vec3(1e-5f)))) {
    colliderChanged(c);
    return;
  }
  c.syncedParent_ = c.transform().parent();
  c.syncedBasis_ = glm::mat3(m);
  c.syncedStamp_ = stamp;
  if (c.object_) {
    placeObject(c, poseAt(m, c.center_));
    return;
  }
  Rigidbody* rb = c.attached_;
  if (!rb || c.childIndex_ < 0) return;
  // A collider on a child object may move against its body (animated models); it did not when
  // nothing between the two changed.
  uint64_t below = 0;
  for (const Transform* t = &c.transform(); t && t != &rb->transform(); t = t->parent())
    below = std::max(below, t->stamp());
  if (below <= c.syncedBelowStamp_) return;
  c.syncedBelowStamp_ = below;
  const btTransform bodyPose = toBt(rb->transform().position(), rb->transform().rotation());
  const btTransform local = bodyPose.inverse() * poseAt(m, c.center_);
  if (!samePose(local, rb->compound_->getChildTransform(c.childIndex_))) {
    rb->compound_->updateChildTransform(c.childIndex_, local, true);
    if (rb->body_->isInWorld()) world_->updateSingleAabb(rb->body_.get());
  }
}

void PhysicsWorld::placeObject(Collider& c, const btTransform& pose) {
  c.object_->setWorldTransform(pose);
  if (c.attached_) {
    world_->updateSingleAabb(c.object_.get());
  } else {
    placeRoomyBox(c, pose);
  }
}

void PhysicsWorld::placeRoomyBox(Collider& c, const btTransform& pose) {
  // Room for a coin's bob or a gentle sway between refreshes; a wider box only lets the narrow
  // phase look at a pair a little earlier.
  constexpr float room = 0.5f;
  btVector3 min, max;
  c.shape_->getAabb(pose, min, max);
  const glm::vec3 lo = toGlm(min), hi = toGlm(max);
  if (c.hasRoomyBox_ && glm::all(glm::greaterThanEqual(lo, c.roomyMin_)) &&
      glm::all(glm::lessThanEqual(hi, c.roomyMax_)))
    return;
  c.hasRoomyBox_ = true;
  lowerFloor(lo);
  c.roomyMin_ = lo - glm::vec3(room);
  c.roomyMax_ = hi + glm::vec3(room);
  broadphase_->setAabb(c.object_->getBroadphaseHandle(), toBt(c.roomyMin_), toBt(c.roomyMax_),
                       dispatcher_.get());
}

void PhysicsWorld::applyMoves(float dt) {
  for (Rigidbody* rb : bodies_) {
    rb->moveVelocity_ = glm::vec3(0);
    rb->stepVelocity_ = rb->velocity();
    if (!rb->hasMove_ || rb->isKinematic_) continue;
    rb->hasMove_ = false;
    btRigidBody& body = *rb->body_;
    const glm::vec3 delta = rb->moveTarget_ - toGlm(body.getWorldTransform().getOrigin());
    rb->ownVelocity_ = toGlm(body.getLinearVelocity());
    rb->moveVelocity_ = rb->maskLinear(delta / dt);
    body.activate(true);
    body.setLinearVelocity(toBt(rb->ownVelocity_ + rb->moveVelocity_));
    rb->stepVelocity_ = rb->ownVelocity_ + rb->moveVelocity_;
  }
}

void PhysicsWorld::syncToScene() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    // Bullet works a kinematic body's velocity out from its move during the step.
    if (rb->isKinematic_) {
      rb->stepVelocity_ = toGlm(body.getLinearVelocity());
      continue;
    }
    if (rb->moveVelocity_ != glm::vec3(0)) {
      // Take the move back out of the velocity. What gravity and contacts did stays, but a
      // contact that stopped the move leaves the body at rest along it, not bouncing back. Each
      // axis of the move counts on its own, so a wall that stops a move forward and up leaves
      // nothing of the forward part in the upward speed.
      const glm::vec3 move = rb->moveVelocity_;
      glm::vec3 v = toGlm(body.getLinearVelocity()) - move;
      for (int axis = 0; axis < 3; ++axis) {
        if (move[axis] == 0) continue;
        const float along = move[axis] > 0 ? 1.0f : -1.0f;
        const float own = rb->ownVelocity_[axis] * along;
        const float speed = v[axis] * along;
        if (own < 0 && axis != 1) {
          // A knock against a sideways or forward move: friction worked against the combined
          // motion, which runs with the move, so as it stands it would keep the knock alive.
          // Let it wear the knock down instead, never past rest.
          v[axis] = along * std::min(own + std::abs(speed - own), 0.0f);
        } else if (speed < std::min(own, 0.0f)) {
          v[axis] += along * (std::min(own, 0.0f) - speed);
        }
      }
      body.setLinearVelocity(toBt(v));
      rb->moveVelocity_ = glm::vec3(0);
    }
    if (!body.isInWorld() || !body.isActive()) continue;
    const btTransform& pose = body.getWorldTransform();
    Transform& t = rb->transform();
    t.setPosition(toGlm(pose.getOrigin()));
    t.setRotation(toGlm(pose.getRotation()));
    rb->syncedStamp_ = t.worldStamp();
    if (pose.getOrigin().y() < floor_) leaveWorld(*rb);
  }
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(childIndex);
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

void PhysicsWorld::gatherContacts() {
  rawPoints_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > touching) continue;
      Collider* c0 = colliderOf(m->getBody0(), p.m_index0);
      Collider* c1 = colliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0->attached_ && c0->attached_ == c1->attached_) continue;
      // The normal points from body 1 towards body 0; store it for the lower id collider.
      const bool first = c0->id_ < c1->id_;
      ContactPoint point;
      point.point = toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      point.normal = toGlm(p.m_normalWorldOnB) * (first ? 1.0f : -1.0f);
      point.separation = p.getDistance();
      rawPoints_.push_back({pairKey(c0->id_, c1->id_), first ? c0 : c1, first ? c1 : c0, point});
    }
  }
  std::stable_sort(rawPoints_.begin(), rawPoints_.end(),
                   [](const RawPoint& x, const RawPoint& y) { return x.key < y.key; });
  current_.clear();
  points_.clear();
  for (const RawPoint& r : rawPoints_) {
    if (current_.empty() || current_.back().key != r.key)
      current_.push_back(
          {r.key, r.a, r.b, r.a->isTrigger_ || r.b->isTrigger_, uint32_t(points_.size()), 0});
    points_.push_back(r.onA);
    ++current_.back().pointCount;
  }

  events_.clear();
  collisions_.clear();
  // Left first, then entered, then continuing.
  std::vector<const Pair*>& entered = entered_;
  std::vector<const Pair*>& continuing = continuing_;
  entered.clear();
  continuing.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      const Pair& left = previous_[i++];
      if (left.trigger) {
        queueEvents(EventKind::triggerExit, left, true);
        queueEvents(EventKind::triggerExit, left, false);
      }
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      entered.push_back(&current_[j++]);
    } else {
      if (!current_[j].trigger) continuing.push_back(&current_[j]);
      ++i;
      ++j;
    }
  }
  for (const Pair* p : entered) {
    const EventKind kind = p->trigger ? EventKind::triggerEnter : EventKind::collisionEnter;
    queueEvents(kind, *p, true);
    queueEvents(kind, *p, false);
  }
  for (const Pair* p : continuing) {
    queueEvents(EventKind::collisionStay, *p, true);
    queueEvents(EventKind::collisionStay, *p, false);
  }
  previous_.swap(current_);
}

int PhysicsWorld::makeCollision(const Pair& pair, bool forA) {
  Collider& self = forA ? *pair.a : *pair.b;
  Collider& other = forA ? *pair.b : *pair.a;
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attached_;
  const float sign = forA ? 1.0f : -1.0f;
  for (uint32_t k = 0; k < pair.pointCount; ++k) {
    ContactPoint point = points_[pair.firstPoint + k];
    point.normal *= sign;
    collision.contacts.push_back(point);
  }
  // As the two met: the velocities going into the step, before the contact changed them.
  const glm::vec3 mine = self.attached_ ? self.attached_->stepVelocity_ : glm::vec3(0);
  const glm::vec3 theirs = other.attached_ ? other.attached_->stepVelocity_ : glm::vec3(0);
  collision.relativeVelocity = mine - theirs;
  collisions_.push_back(std::move(collision));
  return static_cast<int>(collisions_.size() - 1);
}

void PhysicsWorld::queueEvents(EventKind kind, const Pair& pair, bool forA) {
  static constexpr uint8_t idle[] = {Component::idleTriggerExit, Component::idleTriggerEnter,
                                     Component::idleCollisionEnter, Component::idleCollisionStay};
  const uint8_t skip = idle[static_cast<int>(kind)];
  Collider& self = forA ? *pair.a : *pair.b;
  Collider& other = forA ? *pair.b : *pair.a;
  // The collision is put together once, and only when someone listens for it.
  int collision = -1;
  auto add = [&](GameObject& object) {
    for (const auto& component : object.components()) {
      if (!component->alive() || (component->idleHooks_ & skip)) continue;
      if (collision < 0 && !pair.trigger) collision = makeCollision(pair, forA);
      events_.push_back({kind, Ref<Collider>(self), Ref<Collider>(other),
                         Ref<Component>(component.get()), uint32_t(collision)});
    }
  };
  add(self.gameObject());
  if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
    add(self.attached_->gameObject());
}

void PhysicsWorld::deliverContacts() {
  for (const Event& e : events_) {
    Component* target = e.target.get();
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    // A collider taken out of the world by an earlier callback has no contacts any more.
    if (!target || !self || !other || !self->world_ || !other->world_) continue;
    if (!target->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::triggerExit:
        engine_.guarded("onTriggerExit", [&] { target->onTriggerExit(*other); });
        break;
      case EventKind::triggerEnter:
        engine_.guarded("onTriggerEnter", [&] { target->onTriggerEnter(*other); });
        break;
      case EventKind::collisionEnter:
        engine_.guarded("onCollisionEnter",
                        [&] { target->onCollisionEnter(collisions_[e.collision]); });
        break;
      case EventKind::collisionStay:
        engine_.guarded("onCollisionStay",
                        [&] { target->onCollisionStay(collisions_[e.collision]); });
        break;
    }
  }
  events_.clear();
  collisions_.clear();
}

void PhysicsWorld::forgetContactsOf(const Collider& c) {
  std::erase_if(previous_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::sceneUnloaded() {
  hasFloor_ = false;
  floor_ = -std::numeric_limits<float>::infinity();
  for (Collider* c : colliders_)
    if (c->object_ && !c->attached_) lowerFloorUnder(*c);
  previous_.clear();
  current_.clear();
  events_.clear();
  collisions_.clear();
}

// ---- queries

void PhysicsWorld::prepareQuery() {
  syncFromScene();
}

std::vector<RaycastHit> PhysicsWorld::rayTestAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 bool hitTriggers) {
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  if (length < 1e-9f || !(maxDistance > 0)) return hits;
  prepareQuery();
  // Bullet needs an end point; "unlimited" reaches well past any track.
  const float reach = std::isinf(maxDistance) ? 1e4f : maxDistance;
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction / length * reach);

  struct AllHits : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world;
    std::vector<RaycastHit>* hits;
    btVector3 from, to;
    float reach;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = world->colliderOf(r.m_collisionObject, child);
      if (!c) return m_closestHitFraction;
      btVector3 normal = r.m_hitNormalLocal;
      if (!normalInWorld) normal = r.m_collisionObject->getWorldTransform().getBasis() * normal;
      RaycastHit hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = toGlm(from.lerp(to, r.m_hitFraction));
      hit.normal = toGlm(normal.normalized());
      hit.distance = r.m_hitFraction * reach;
      hits->push_back(hit);
      return m_closestHitFraction;  // keeps every later hit in range
    }
  } callback;
  callback.world = this;
  callback.hits = &hits;
  callback.from = from;
  callback.to = to;
  callback.reach = reach;
  callback.m_collisionFilterGroup = query;
  callback.m_collisionFilterMask = hitTriggers ? everything : solids;
  world_->rayTest(from, to, callback);
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance ||
           (a.distance == b.distance && a.collider->id_ < b.collider->id_);
  });
  return hits;
}

namespace {

struct Overlaps : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::vector<std::pair<const btCollisionObject*, int>> found;
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (p.getDistance() > 0) return 0;
    if (w0->getCollisionObject() == probe) {
      found.emplace_back(w1->getCollisionObject(), index1);
    } else {
      found.emplace_back(w0->getCollisionObject(), index0);
    }
    return 0;
  }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                   bool hitTriggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  return overlap(sphere, btTransform(btQuaternion::getIdentity(), toBt(centre)), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& centre,
                                                const glm::vec3& halfExtents,
                                                const glm::quat& rotation, bool hitTriggers) {
  btBoxShape box(toBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  return overlap(box, toBt(centre, rotation), hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlap(btCollisionShape& shape, const btTransform& pose,
                                             bool hitTriggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  prepareQuery();
  Overlaps callback;
  callback.probe = &probe;
  callback.m_collisionFilterGroup = query;
  callback.m_collisionFilterMask = hitTriggers ? everything : solids;
  world_->contactTest(&probe, callback);
  std::vector<Collider*> out;
  for (const auto& [object, index] : callback.found)
    if (Collider* c = colliderOf(object, index)) out.push_back(c);
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace engine
