/*
 * Wraps one Bullet body so that game code can set its mass, constraints, forces and moves without
 * touching Bullet. Setters store their value in a member and push it to the body, so the stored
 * settings outlast a change between kinematic and dynamic. Direct velocity and force calls act on
 * the body at once, while move requests only record a target for the physics world to carry out.
 * The world pointer is set from enable to disable; outside that span settings still apply, but
 * gravity is zero.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The construction info reads mass_ and compound_, so both must stay declared before body_ in the
// header. The body starts on an empty compound.
Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()),
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, compound_.get()))) {
  body_->setUserPointer(this);
  // Gravity is set per body; the world's own setting must not overwrite it.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  compound_->setUserPointer(this);
}

Rigidbody::~Rigidbody() {
  // Bullet keeps the bodies a body ignores by address: a new body made where this one was must not
  // be ignored in its place.
  for (Rigidbody* other : ignored_) {
    other->body_->setIgnoreCollisionCheck(body_.get(), false);
    // Only the other body's list shrinks here; a body is never in its own list, so the loop's
    // iterators stay valid.
    std::erase(other->ignored_, this);
  }
}

void Rigidbody::ignoreCollisionsWith(Rigidbody& other) {
  if (&other == this || std::find(ignored_.begin(), ignored_.end(), &other) != ignored_.end())
    return;
  ignored_.push_back(&other);
  other.ignored_.push_back(this);
  // Bullet notes the exception only on the body it is called on, so both are told.
  body_->setIgnoreCollisionCheck(other.body_.get(), true);
  other.body_->setIgnoreCollisionCheck(body_.get(), true);
}

void Rigidbody::setMass(float mass) {
  // Bullet treats a mass of zero as immovable, so 0 or a negative mass becomes 0.0001.
  mass_ = std::max(mass, 1e-4f);
  applyMassAndFactors();
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  applyGravity();
  // A sleeping body would otherwise hang where it is after gravity is turned on.
  body_->activate(true);
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (world_) {
    // In a world, the world handles the switch; outside one, only the mass and factors need
    // redoing.
    world_->bodyChanged(*this);
  } else {
    applyMassAndFactors();
  }
}

void Rigidbody::setSlidesAlongWalls(bool slides) {
  slidesAlongWalls_ = slides;
  // This flag makes Bullet call the contact-added callback for the body's contacts; the other
  // collision flags are kept.
  int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (slides) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  body_->setCollisionFlags(flags);
}

void Rigidbody::setAngularDamping(float perSecond) {
  angularDamping_ = std::clamp(perSecond, 0.0f, 1.0f);
  // Bullet sets both dampings in one call, so the linear one is passed back unchanged.
  body_->setDamping(body_->getLinearDamping(), angularDamping_);
}

void Rigidbody::setContinuousDetection(bool continuous) {
  continuous_ = continuous;
  applyContinuousDetection();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  applyMassAndFactors();
  if (world_) world_->constraintsChanged(*this);
  body_->activate(true);
  // The factors only scale later forces and impulses, so speed already held along a newly frozen
  // axis is removed here.
  body_->setLinearVelocity(toBt(maskLinear(toGlm(body_->getLinearVelocity()))));
  body_->setAngularVelocity(toBt(maskAngular(toGlm(body_->getAngularVelocity()))));
}

glm::vec3 Rigidbody::velocity() const {
  return toGlm(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  body_->activate(true);
  body_->setLinearVelocity(toBt(maskLinear(velocity)));
}

glm::vec3 Rigidbody::angularVelocity() const {
  return toGlm(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  body_->activate(true);
  body_->setAngularVelocity(toBt(maskAngular(velocity)));
}

glm::vec3 Rigidbody::position() const {
  return transform().position();
}

glm::quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::setPosition(const glm::vec3& position) {
  // A move still waiting would drag the body away from its new place, so it is dropped.
  hasMove_ = false;
  teleport_ = true;
  transform().setPosition(position);
}

void Rigidbody::movePosition(const glm::vec3& target) {
  hasMove_ = true;
  moveTarget_ = target;
  // The sync passes over parked bodies, so the world must be told or the move would wait.
  if (parked_ && world_) world_->forgetParked();
}

void Rigidbody::move(const glm::vec3& delta) {
  // The first delta starts from the present position, later ones from the target so far: at x = 2,
  // two moves of 1 give 4. After movePosition to 10, a move of 1 gives 11.
  if (!hasMove_) moveTarget_ = position();
  hasMove_ = true;
  moveTarget_ += delta;
  if (parked_ && world_) world_->forgetParked();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(toBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again, so an acceleration of 3 on a mass of 2 is applied as a
      // force of 6.
      body_->applyCentralForce(toBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(toBt(force));
      break;
    case ForceMode::VelocityChange:
      // Setting the velocity bypasses Bullet's linear factor, so frozen axes are masked by hand.
      body_->setLinearVelocity(body_->getLinearVelocity() + toBt(maskLinear(force)));
      break;
  }
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  btVector3 min, max;
  shape().getAabb(toBt(position(), rotation()), min, max);
  // Distance is measured to the nearest point of the bounding box, so a centre inside the box
  // gives 0 and the full force.
  const glm::vec3 nearest = glm::clamp(centre, toGlm(min), toGlm(max));
  const float distance = glm::length(nearest - centre);
  if (radius > 0 && distance > radius) return;
  // With radius 4 and the box 1 away, three quarters of the force remains. A radius of 0 or less
  // means no limit and no fading.
  const float falloff = radius > 0 ? 1 - distance / radius : 1;
  const glm::vec3 from = centre - glm::vec3(0, upwardsModifier, 0);
  glm::vec3 direction = position() - from;
  const float length = glm::length(direction);
  // A body right at the lowered centre has no direction to normalise, so it is pushed straight up.
  direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
  addForce(direction * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
  // A body that fell out of the world counts as asleep whatever Bullet's state says; a kinematic
  // one never does.
  return !isKinematic_ && (body_->getActivationState() == ISLAND_SLEEPING || leftWorld_);
}

void Rigidbody::wakeUp() {
  body_->activate(true);
}

void Rigidbody::onEnable() {
  world_ = &engine().system<PhysicsWorld>();
  world_->addBody(*this);
  world_->forgetParked();
}

void Rigidbody::onDisable() {
  if (!world_) return;
  world_->removeBody(*this);
  world_->forgetParked();
  world_ = nullptr;
}

glm::vec3 Rigidbody::maskLinear(const glm::vec3& v) const {
  using C = RigidbodyConstraints;
  return {hasAny(constraints_, C::FreezePositionX) ? 0 : v.x,
          hasAny(constraints_, C::FreezePositionY) ? 0 : v.y,
          hasAny(constraints_, C::FreezePositionZ) ? 0 : v.z};
}

glm::vec3 Rigidbody::maskAngular(const glm::vec3& v) const {
  using C = RigidbodyConstraints;
  return {hasAny(constraints_, C::FreezeRotationX) ? 0 : v.x,
          hasAny(constraints_, C::FreezeRotationY) ? 0 : v.y,
          hasAny(constraints_, C::FreezeRotationZ) ? 0 : v.z};
}

// Kinematic bodies get mass 0 in Bullet while mass_ keeps the real value for the switch back.
// Without a shape the inertia stays zero, which Bullet takes as unable to turn, so this must run
// again once colliders exist.
void Rigidbody::applyMassAndFactors() {
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (hasShape()) shape().calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  body_->setLinearFactor(toBt(maskLinear(glm::vec3(1))));
  body_->setAngularFactor(toBt(maskAngular(glm::vec3(1))));
  // A body that cannot turn (a racer) has no gyroscopic effect for Bullet to work out each step.
  const bool turns = maskAngular(glm::vec3(1)) != glm::vec3(0);
  body_->setFlags(turns ? body_->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                        : body_->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  // The world-space inertia is derived from the values just set and the body's rotation, so it is
  // refreshed after them.
  body_->updateInertiaTensor();
  applyGravity();
}

// Half extents of 1, 0.5 and 0.2 give a threshold of 0.2 and a swept sphere of radius 0.1, which
// fits inside the body. A threshold of 0 turns sweeping off, as happens for kinematic, discrete or
// shapeless bodies.
void Rigidbody::applyContinuousDetection() {
  float smallest = 0;
  if (hasShape()) {
    btVector3 min, max;
    shape().getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    smallest = std::min({half.x(), half.y(), half.z()});
  }
  // Sweeps start once a step moves the body further than its thinnest half.
  body_->setCcdMotionThreshold(continuous_ && !isKinematic_ ? smallest : 0);
  body_->setCcdSweptSphereRadius(smallest * 0.5f);
}

btCollisionShape& Rigidbody::shape() const {
  return *body_->getCollisionShape();
}

bool Rigidbody::hasShape() const {
  // A shape other than the own compound is a collider's, so it counts; the compound counts only
  // once it has children.
  return &shape() != compound_.get() || compound_->getNumChildShapes() > 0;
}

void Rigidbody::applyGravity() {
  const glm::vec3 g = useGravity_ && world_ ? world_->gravity() : glm::vec3(0);
  body_->setGravity(toBt(g));
}

}  // namespace engine
