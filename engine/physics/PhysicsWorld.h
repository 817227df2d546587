// The engine's physics world on Bullet: exactly one simulation step of 0.02 s per fixed step, then
// the contact callbacks. It keeps the Bullet objects in step with the scene (object poses into
// static colliders and kinematic bodies before the step, dynamic bodies back into their objects
// after it) and compares each step's touching collider pairs with the last step's to deliver, in
// this order, trigger exits, then trigger entries and collision begins, then continuing collisions,
// to the enabled components of each collider's object and of its body's object. Solid colliders
// meet when at least one is on a dynamic body; a trigger sees every collider that has a body,
// dynamic or kinematic. A scene load forgets every contact. A body with no collider that cannot
// move by itself (kinematic, or every axis frozen: a ragdoll at rest, a piece waiting to break off)
// stays out of Bullet until it can, and a joint is handed to Bullet only while one of its bodies
// can move. A dynamic body that falls far below every static collider (debris or a ragdoll knocked
// off the track) has left the world: it stops where it is until code puts it somewhere.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
struct btBroadphasePair;
struct btDispatcherInfo;
class btCollisionShape;
class btTransform;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float unlimited = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  const glm::vec3& gravity() const { return gravity_; }
  void setGravity(const glm::vec3& gravity);

  // Every collider the ray meets within maxDistance, nearest first.
  std::vector<RaycastHit> rayTestAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = unlimited, bool hitTriggers = true);
  // Every collider overlapping the sphere, or the box (half extents, rotation), in registration
  // order.
  std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius,
                                       bool hitTriggers = true);
  std::vector<Collider*> overlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = {1, 0, 0, 0},
                                    bool hitTriggers = true);

  // How far below the lowest static collider a falling body leaves the world.
  static constexpr float fallDepth = 50;
  // The height below which dynamic bodies stop; minus infinity while there is no static collider.
  float floor() const { return floor_; }

  size_t colliderCount() const { return colliders_.size(); }
  // Pairs touching after the last step.
  size_t contactCount() const { return previous_.size(); }

  void fixedStep(float dt) override;
  void sceneUnloaded() override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterJoint;

  struct Pair {
    uint64_t key;
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t firstPoint;
    uint32_t pointCount;
    // Each side (a, b) once found with nobody listening for the contact going on: the hierarchy
    // version and the side's body then. No component is added without the version going up, so
    // while both stay the same nobody listens still.
    struct Quiet {
      bool known = false;
      uint64_t version = 0;
      const Rigidbody* body = nullptr;
    } quiet[2];
  };
  // A trigger and a collider found touching in this step.
  struct TriggerTouch {
    Collider* a;
    Collider* b;
  };
  class TriggerPair;
  struct RawPoint {
    uint64_t key;
    Collider* a;
    Collider* b;
    ContactPoint onA;
  };
  enum class EventKind { triggerExit, triggerEnter, collisionEnter, collisionStay };
  struct Event {
    EventKind kind;
    Ref<Collider> self;
    Ref<Collider> other;
    Ref<Component> target;
    uint32_t collision;  // index into collisions_ for collision kinds
  };

  // Registration, called from the components' enable and disable hooks.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void bodyChanged(Rigidbody& rb);
  void constraintsChanged(Rigidbody& rb);
  void addJoint(CharacterJoint& joint);
  void removeJoint(CharacterJoint& joint);

  // Placing colliders in Bullet.
  void attach(Collider& c);
  void detach(Collider& c);
  Rigidbody* nearestBody(const Collider& c) const;
  void rebuildCompound(Rigidbody& rb);
  static bool dormant(const Rigidbody& rb);
  static bool movable(const Rigidbody* rb);
  void insertBody(Rigidbody& rb);
  void withdrawBody(Rigidbody& rb);
  void insertStandalone(Collider& c, const glm::mat4& pose);
  void reattachAll(const std::vector<Collider*>& which);
  int groupOf(const Collider& c) const;
  void unlinkJointsOf(Rigidbody& rb);
  void unlink(CharacterJoint& joint);
  void linkPendingJoints();

  // The step.
  void syncFromScene();
  void lookAtEverything();
  // Registration changed, or a parked body was asked to move: the next sync looks at everything.
  void forgetParked() { parkedUnder_ = ~uint64_t{0}; }
  void syncCollider(Collider& c, uint64_t stamp);  // its object's world stamp has changed
  void placeObject(Collider& c, const btTransform& pose);
  void placeRoomyBox(Collider& c, const btTransform& pose);
  void lowerFloor(const glm::vec3& staticBottom);
  void lowerFloorUnder(const Collider& c);  // a static collider's bottom
  static void leaveWorld(Rigidbody& rb);
  void applyMoves(float dt);
  void syncToScene();
  void gatherContacts();
  void deliverContacts();
  void forgetContactsOf(const Collider& c);
  bool queueEvents(EventKind kind, const Pair& pair, bool forA);  // whether anyone listens
  int makeCollision(const Pair& pair, bool forA);
  void prepareQuery();
  std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& pose,
                                 bool hitTriggers);

  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
  std::unique_ptr<btCollisionDispatcher> makeDispatcher();
  // Bullet's narrow phase for a pair: Bullet's own for solid pairs, a touch test for triggers.
  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);

  Engine& engine_;
  glm::vec3 gravity_{0, -9.81f, 0};
  float floor_ = -std::numeric_limits<float>::infinity();
  bool hasFloor_ = false;
  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;  // by hierarchy depth, parents first
  std::vector<CharacterJoint*> joints_;
  uint32_t nextId_ = 1;
  bool inStep_ = false;

  // What the sync looks at: colliders and bodies still for a few steps are parked, their
  // transforms watched, until a watched transform changes (Transform::watch).
  std::vector<Collider*> scannedColliders_;  // by registration order, as colliders_
  std::vector<Rigidbody*> scannedBodies_;    // in the order of bodies_
  uint64_t parkedUnder_ = ~uint64_t{0};      // the watch token when the parked were parked

  std::vector<TriggerTouch> triggerTouches_;  // filled during the step
  std::vector<RawPoint> rawPoints_;
  // Runs of rawPoints_ found one after another with one key, by key, then by where they start.
  struct RawRun {
    uint64_t key;
    uint32_t first;
    uint32_t count;
  };
  std::vector<RawRun> rawRuns_;
  std::vector<ContactPoint> points_;
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<const Pair*> entered_;
  std::vector<Pair*> continuing_;
  std::vector<Collision> collisions_;  // the first collisionCount_ are this step's
  size_t collisionCount_ = 0;
  std::vector<Event> events_;
};

}  // namespace engine
