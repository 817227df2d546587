// The physics world's sync with the scene: object poses into Bullet before the step, moves into
// velocities, dynamic bodies back into their objects after it, and the floor they fall out of the
// world below.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Scene objects are tested against Bullet's copy every step; tiny float noise is no move.
bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

// The steps in a row a collider or body must be found still before the sync first passes it over;
// one already parked that long goes back to being passed over at its first still step.
constexpr int parkAfter = 2;

// Whether something the sync found where it was has now been still for long enough to park. Only
// steps count: queries in between see the same poses again and again.
bool stillLongEnough(int& stillSteps, bool inStep) {
  if (!inStep) return false;
  stillSteps = std::min(stillSteps + 1, parkAfter);
  return stillSteps == parkAfter;
}

}  // namespace

void PhysicsWorld::syncFromScene() {
  if (Transform::watchToken() != parkedUnder_) lookAtEverything();
  size_t kept = 0;
  for (Rigidbody* rb : scannedBodies_) {
    btRigidBody& body = *rb->body_;
    Transform& t = rb->transform();
    if (rb->isKinematic_ && rb->hasMove_ && inStep_) {
      t.setPosition(rb->moveTarget_);
      rb->hasMove_ = false;
    }
    const uint64_t stamp = t.worldStamp();
    if (stamp == rb->syncedStamp_) {
      // An awake dynamic body is written back after every step: it stays looked at.
      const bool writtenBack = !rb->isKinematic_ && body.isInWorld() && body.isActive();
      if (!writtenBack && stillLongEnough(rb->stillSteps_, inStep_)) {
        rb->parked_ = true;
        t.watch();
      } else {
        scannedBodies_[kept++] = rb;
      }
      continue;
    }
    scannedBodies_[kept++] = rb;
    rb->stillSteps_ = 0;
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
  scannedBodies_.resize(kept);
  kept = 0;
  for (Collider* c : scannedColliders_) {
    const Transform& t = c->transform();
    if (const uint64_t stamp = t.worldStamp(); stamp != c->syncedStamp_) {
      c->stillSteps_ = 0;
      syncCollider(*c, stamp);
    } else if (stillLongEnough(c->stillSteps_, inStep_)) {
      t.watch();
      continue;
    }
    scannedColliders_[kept++] = c;
  }
  scannedColliders_.resize(kept);
}

void PhysicsWorld::lookAtEverything() {
  // A watched transform changed (or what is registered did): anything parked may have moved.
  scannedBodies_ = bodies_;
  for (Rigidbody* rb : bodies_) rb->parked_ = false;
  scannedColliders_ = colliders_;
  parkedUnder_ = Transform::watchToken();
}

void PhysicsWorld::syncCollider(Collider& c, uint64_t stamp) {
  // A collider on its body's own object, which nothing has moved since the step put it there:
  // neither its scale nor its parent can have changed, and it sits where the body is.
  if (const Rigidbody* rb = c.attached_;
      rb && &rb->transform() == &c.transform() && stamp == rb->writtenStamp_) {
    c.syncedStamp_ = stamp;
    return;
  }
  const glm::mat4& m = c.transform().localToWorldMatrix();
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
    btRigidBody& body = *rb->body_;
    rb->moveVelocity_ = glm::vec3(0);
    rb->stepVelocity_ = toGlm(body.getLinearVelocity());
    if (!rb->hasMove_ || rb->isKinematic_) continue;
    rb->hasMove_ = false;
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
    // Just changed, it has the newest stamp of all: its world stamp is its own.
    rb->syncedStamp_ = t.stamp();
    rb->writtenStamp_ = rb->syncedStamp_;
    if (pose.getOrigin().y() < floor_) leaveWorld(*rb);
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

}  // namespace engine
