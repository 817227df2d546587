// The physics world's lifetime, registration from the components' hooks, and the step. Placing
// objects in Bullet, syncing with the scene, contacts, trigger overlaps and queries each have a
// file of their own.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

int depthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

// A body that slides along walls (Rigidbody::setSlidesAlongWalls) meets steep faces without
// friction: pushed into a wall it would otherwise hang there, the push outweighing gravity.
bool wallContact(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                 const btCollisionObjectWrapper*, int, int) {
  constexpr float steep = 0.7f;  // the upright part of a face's normal, under about 45 degrees
  if (std::abs(point.m_normalWorldOnB.y()) < steep) point.m_combinedFriction = 0;
  return true;
}

// Bullet's world, with three passes of its step over fewer bodies:
// - the motion predicted before the contacts is worked out once more for a body that fell asleep,
//   then no longer while it sleeps. Bullet predicts every dynamic body, asleep or not: the pieces
//   of every obstacle waiting to break off, and everything that came to rest or left the world.
//   A body asleep has no speed and does not move, so each prediction Bullet would make gives what
//   the first one gave (the step it fell asleep in predicted it still moving: that one is not
//   it). Whatever wakes a body makes it awake before the next prediction;
// - contacts ahead of time are looked for along the motion of bodies that sweep it (continuous
//   detection) only. Bullet predicts every awake body's motion for them and throws the prediction
//   away unless the body sweeps;
// - kinematic bodies save the pose they were moved to (their velocity for the step) from a list of
//   the world's bodies. Bullet walks every collision object for them, the many colliders of no
//   body included. Each body saves its own state only, so the order of the walk changes nothing.
//   A kinematic body that stands where it stood, with the same pose to come from, is given the
//   velocities it got for that last time: Bullet's working is a function of the two poses alone,
//   and costs two matrix-to-turn conversions and an arc cosine even when they are the same pose.
class AwakeOnlyWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Every way into the world goes through here, a rigid body's too.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (btRigidBody* body = btRigidBody::upcast(object); body && body->isInWorld())
      bodies_.emplace_back(body);
  }
  // And every rigid body's way out.
  void removeRigidBody(btRigidBody* body) override {
    const auto it = std::find_if(bodies_.begin(), bodies_.end(),
                                 [body](const Member& m) { return m.body == body; });
    if (it != bodies_.end()) {
      *it = bodies_.back();
      bodies_.pop_back();
    }
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

  // A body's third user index: whether its motion was last predicted awake or asleep.
  static constexpr int kAwake = 0;
  static constexpr int kPredictedAsleep = 1;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      const int state = body->isActive() ? kAwake : kPredictedAsleep;
      if (state == kPredictedAsleep && body->getUserIndex3() == kPredictedAsleep) continue;
      body->setUserIndex3(state);
      // Without damping (and this world never asks for Bullet's additional damping) the speeds
      // would be multiplied by exactly one.
      if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
        body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    sweeping_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1.f);
      if (body->getCcdSquareMotionThreshold() != 0) sweeping_.push_back(body);
    }
    if (!sweeping_.empty())
      createPredictiveContactsInternal(sweeping_.data(), static_cast<int>(sweeping_.size()),
                                       timeStep);
  }

  void saveKinematicState(btScalar timeStep) override {
    if (timeStep == 0) return;  // Bullet saves nothing then
    for (Member& m : bodies_) {
      btRigidBody& body = *m.body;
      if (body.getActivationState() == ISLAND_SLEEPING || !body.isKinematicObject()) continue;
      if (body.getMotionState()) {
        // Its pose comes from the motion state during the save: nothing to compare before it.
        body.saveKinematicState(timeStep);
        m.saved = false;
        continue;
      }
      const btTransform& from = body.getInterpolationWorldTransform();
      const btTransform& to = body.getWorldTransform();
      if (m.saved && timeStep == m.timeStep && sameBits(from, m.from) && sameBits(to, m.to)) {
        body.setLinearVelocity(m.linear);
        body.setAngularVelocity(m.angular);
        body.setInterpolationLinearVelocity(m.linear);
        body.setInterpolationAngularVelocity(m.angular);
        body.setInterpolationWorldTransform(to);
        continue;
      }
      m.from = from;
      m.to = to;
      m.timeStep = timeStep;
      body.saveKinematicState(timeStep);
      m.linear = body.getLinearVelocity();
      m.angular = body.getAngularVelocity();
      m.saved = true;
    }
  }

 private:
  // A rigid body in the world, and the poses and time step its kinematic state was last saved
  // from, with what that gave.
  struct Member {
    explicit Member(btRigidBody* b) : body(b) {}
    btRigidBody* body;
    bool saved = false;
    btScalar timeStep = 0;
    btTransform from, to;
    btVector3 linear, angular;
  };

  std::vector<Member> bodies_;  // every rigid body in the world, in no particular order
  std::vector<btRigidBody*> sweeping_;
};

// Bullet keeps pools of contact manifolds and pair algorithms, made and threaded up front, 4,096
// of each by default: 4.4 MB resident from the start. The busiest of 80 levels had 91 manifolds
// and 174 pairs at once; past its pool Bullet takes from the heap, the same objects.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(makeDispatcher()),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<AwakeOnlyWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                              configuration_.get())) {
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

// ---- the step

void PhysicsWorld::fixedStep(float dt) {
  inStep_ = true;
  syncFromScene();
  applyMoves(dt);
  triggerTouches_.clear();
  world_->stepSimulation(dt, 0);
  syncToScene();
  gatherContacts();
  inStep_ = false;
  deliverContacts();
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

}  // namespace engine
