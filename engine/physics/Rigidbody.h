// A body moved by the physics world. Dynamic bodies fall, collide and are written back to their
// object after every step; kinematic bodies follow their object's pose (code, tweens) and push
// dynamic bodies they meet. Moves asked for with move() or movePosition() are covered in the next
// step as a velocity, so gravity and contacts still act on the way (a wall stops the move).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  // This body's colliders and other's never meet, for as long as both bodies last: the parts of
  // one ragdoll, which only their joints hold together. Both ways; asking again changes nothing.
  void ignoreCollisionsWith(Rigidbody& other);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);
  // Continuous detection sweeps a fast body along its step so that it cannot pass through thin
  // colliders; it costs a sweep a step, so bodies are discrete unless they ask.
  bool continuousDetection() const { return continuous_; }
  void setContinuousDetection(bool continuous);
  // Walls do not hold it up: its contacts with steep faces carry no friction, so a body pushed into
  // a wall slides along it (down under gravity, up when moved up) instead of sticking to it.
  bool slidesAlongWalls() const { return slidesAlongWalls_; }
  void setSlidesAlongWalls(bool slides);

  // The share of its spin a body loses each second to drag, 0 (none, the default) to 1.
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float perSecond);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(const glm::vec3& velocity);

  // The body's pose: its object's world pose as of the last step or the last move by code.
  glm::vec3 position() const;
  glm::quat rotation() const;
  // Puts the body there at once, as a teleport. Moving a kinematic body's object by other means
  // (tweens, code) moves it through the world instead, pushing what it meets.
  void setPosition(const glm::vec3& position);
  // Moves the body to target, or by delta, during the next step. Deltas add up in call order;
  // a target replaces what was asked before it.
  void movePosition(const glm::vec3& target);
  void move(const glm::vec3& delta);

  void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // A push away from centre, strongest at the centre and fading linearly to nothing at radius;
  // upwardsModifier lowers the centre for the direction only, lifting the body more.
  void addExplosionForce(float force, const glm::vec3& centre, float radius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;

  glm::vec3 maskLinear(const glm::vec3& v) const;
  glm::vec3 maskAngular(const glm::vec3& v) const;
  // The compound of its colliders, or the collider's own shape when it has just one on its own
  // object at its origin.
  btCollisionShape& shape() const;
  bool hasShape() const;
  void applyMassAndFactors();
  void applyContinuousDetection();
  void applyGravity();

  float mass_ = 1;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = false;
  bool slidesAlongWalls_ = false;
  float angularDamping_ = 0;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  bool registered_ = false;  // among the world's bodies
  int depth_ = 0;            // hierarchy depth: parents are written back before their children
  bool hasMove_ = false;
  bool teleport_ = false;   // a kinematic body put somewhere gains no speed from the jump
  bool leftWorld_ = false;  // fell below the world's floor: not simulated until moved by code
  glm::vec3 moveTarget_{0};
  glm::vec3 moveVelocity_{0};  // the part of the velocity that covers this step's move
  glm::vec3 ownVelocity_{0};   // the velocity before the move was added
  glm::vec3 stepVelocity_{0};  // the velocity going into the last step, moves included
  uint64_t syncedStamp_ = 0;   // the object's world stamp when body and object last agreed
  uint64_t writtenStamp_ = 0;  // the object's world stamp right after a step last wrote its pose
  int stillSteps_ = 0;         // steps in a row the sync found its object where it was
  bool parked_ = false;        // passed over by the sync until a watched transform changes
  std::vector<Rigidbody*> ignored_;  // the bodies it never meets; each one lists this one too
};

}  // namespace engine
