/*
 * Moves a rig between animation and physics, with State deciding which callback acts. RagdollIn
 * gives the parts gathered by start to physics; fixedUpdate then watches for a fall into the void
 * and, once _outOfWorld is set, moves the rig itself. RagdollOut only marks the rig: the next
 * update runs GetUp, which stores the collapsed pose, and lateUpdate blends from that pose to the
 * animation until State is IsAnimated again.
 */
#include "game/race/hazards/ActiveRD.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtx/norm.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// The engine's tolerant equalities.
bool SamePosition(const glm::vec3& a, const glm::vec3& b) {
  // Compares squared lengths, so the tolerance is a distance of 0.00001.
  return glm::length2(a - b) < 1e-10f;
}

bool SameRotation(const glm::quat& a, const glm::quat& b) {
  // The dot product is the cosine of half the angle between them, so this accepts a difference of
  // about 0.16 degrees.
  return glm::dot(a, b) > 0.999999f;
}

// Interpolates direction and length apart, so a bone swings round instead of cutting across.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  // A vector of almost no length has no direction to turn, so it is mixed in a straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return glm::mix(from, to, t);
  const glm::vec3 a = from / fromLength;
  const glm::vec3 b = to / toLength;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  const float length = glm::mix(fromLength, toLength, t);
  // Nearly parallel vectors would divide by a sine close to 0 below. Otherwise, (2,0,0) to (0,4,0)
  // at t 0.5 gives length 3 at 45 degrees, about (2.12, 2.12, 0).
  if (angle < 1e-5f) return glm::normalize(glm::mix(a, b, t)) * length;
  const float s = std::sin(angle);
  const glm::vec3 direction = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / s;
  return direction * length;
}

void CollectNodes(engine::GameObject& node, std::vector<engine::GameObject*>& out) {
  // An inactive node leaves out its whole subtree.
  if (!node.activeInHierarchy()) return;
  out.push_back(&node);
  for (engine::Transform* child : node.transform().children())
    CollectNodes(child->gameObject(), out);
}

}  // namespace

void ActiveRD::start() {
  for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
    // A body on the rig's root is not a part, so it is never switched or thrown.
    if (&body->gameObject() == &gameObject()) continue;
    RigidComponent part;
    part.RigidBody = body;
    if (engine::CharacterJoint* joint = body->getComponent<engine::CharacterJoint>()) {
      part.Joint = joint;
      part.ConnectedAnchorDefault = joint->connectedAnchor();
    }
    _rigidbodys.push_back(part);
  }
  // The parts of a fallen rig pass through one another: their joints hold them together. Limbs
  // pressed against each other in a heap would otherwise cost a contact each, fighting the joints,
  // every step until the heap came to rest.
  for (size_t i = 0; i < _rigidbodys.size(); ++i)
    for (size_t j = i + 1; j < _rigidbodys.size(); ++j)
      _rigidbodys[i].RigidBody->ignoreCollisionsWith(*_rigidbodys[j].RigidBody);
  ActivateRagdollParts(false);
  State = ActiveState::IsAnimated;

  std::vector<engine::GameObject*> nodes;
  CollectNodes(gameObject(), nodes);
  for (engine::GameObject* node : nodes) {
    TransformComponent record;
    record.Transform = node;
    _transforms.push_back(record);
  }
}

void ActiveRD::ActivateRagdollParts(bool Activate) {
  for (RigidComponent& part : _rigidbodys) {
    engine::Rigidbody* body = part.RigidBody.get();
    if (!body) continue;
    if (engine::Collider* collider = body->getComponent<engine::Collider>())
      collider->setEnabled(Activate);
    body->setIsKinematic(!Activate);
  }
}

void ActiveRD::RagdollIn(const glm::vec3& Direction, float Force, bool isTurtle) {
  transform().setParent(nullptr, true);
  // The parts must be dynamic before the forces below, and the animator goes off so that it does
  // not pose bones that physics now moves.
  ActivateRagdollParts(true);
  if (m_Animator) m_Animator->setEnabled(false);
  State = ActiveState::IsActivated;
  _outOfWorld = false;
  if (engine::GameObject* hips = HipsTransfrom.get())
    _knockedHeight = hips->transform().position().y;

  const glm::vec3 up(0, 1, 0);
  const glm::vec3 left(-1, 0, 0);
  const glm::vec3 right(1, 0, 0);
  for (RigidComponent& part : _rigidbodys) {
    engine::Rigidbody* body = part.RigidBody.get();
    if (!body || !body->getComponent<engine::Collider>()) continue;
    // VelocityChange ignores mass, so heavy and light parts leave at the same speed. With Force 4
    // and a Direction of length 1, each part gets 4 along it and 4 up; a turtle's blow gives 4
    // along, 2 up and 8 sideways.
    body->addForce(Direction * Force, engine::ForceMode::VelocityChange);
    if (!isTurtle) {
      body->addForce(up * Force, engine::ForceMode::VelocityChange);
    } else {
      body->addForce(up * (0.5f * Force), engine::ForceMode::VelocityChange);
      const glm::vec3 side = engine().random().range(0, 2) == 0 ? left : right;
      body->addForce(side * (2 * Force), engine::ForceMode::VelocityChange);
    }
  }
}

void ActiveRD::RagdollOut() {
  // A rig that is not collapsed ignores the call.
  if (State == ActiveState::IsActivated) State = ActiveState::WaitForStablePosition;
}

void ActiveRD::fixedUpdate() {
  if (State != ActiveState::IsActivated) return;
  if (_outOfWorld) {
    Drop();
    return;
  }
  engine::GameObject* hips = HipsTransfrom.get();
  engine::Rigidbody* body = hips ? hips->getComponent<engine::Rigidbody>() : nullptr;
  if (!body || body->isKinematic() || !OverTheVoid(*body)) return;
  // Read before the parts turn kinematic, so that the drop carries on with the motion the hips
  // had.
  _dropVelocity = body->velocity();
  _dropSpin = body->angularVelocity();
  ActivateRagdollParts(false);
  _outOfWorld = true;
}

bool ActiveRD::OverTheVoid(const engine::Rigidbody& hips) const {
  const glm::vec3 at = hips.position();
  // Rising hips never count. Knocked over at height 2, the hips must be down at -3 or lower before
  // the ray is cast.
  if (hips.velocity().y >= 0 || at.y > _knockedHeight - OutOfWorldDepth) return false;
  auto& physics = engine().system<engine::PhysicsWorld>();
  for (const engine::RaycastHit& hit :
       physics.rayTestAll(at, {0, -1, 0}, engine::PhysicsWorld::unlimited, false)) {
    // Only a moving body is no floor: its own parts, debris, racers.
    if (!hit.rigidbody || hit.rigidbody->isKinematic()) return false;
  }
  return true;
}

void ActiveRD::Drop() {
  const engine::GameObject* hips = HipsTransfrom.get();
  if (!hips) return;
  const glm::vec3 pivot = hips->transform().position();
  auto& physics = engine().system<engine::PhysicsWorld>();
  if (pivot.y < physics.floor()) return;  // where a body would have stopped too
  const float dt = engine::Time::fixedDeltaTime;
  // Velocity is updated before position, so each step already moves with its own share of gravity.
  _dropVelocity += physics.gravity() * dt;
  const float angle = glm::length(_dropSpin) * dt;
  const glm::quat turn =
      angle > 0 ? glm::angleAxis(angle, glm::normalize(_dropSpin)) : glm::quat(1, 0, 0, 0);
  engine::Transform& root = transform();
  // Turns the root about the hips and then shifts it; the parts below it follow, which keeps the
  // last pose.
  root.setPosition(pivot + turn * (root.position() - pivot) + _dropVelocity * dt);
  root.setRotation(turn * root.rotation());
}

void ActiveRD::update() {
  if (State == ActiveState::WaitForStablePosition) GetUp();
}

void ActiveRD::GetUp() {
  _ragdollingEndTime = static_cast<float>(engine().time().time);
  State = ActiveState::BlendToAnimation;
  _storedHipsPositionPrivAnim = glm::vec3(0);
  _storedHipsPositionPrivBlend = glm::vec3(0);

  if (engine::GameObject* hips = HipsTransfrom.get()) {
    _storedHipsPosition = hips->transform().position();
    // Brings the root to the collapsed body. The hips move back by the shift before the root moves
    // forward by it, so as the root's child they end up where they lay.
    glm::vec3 shift = _storedHipsPosition - transform().position();
    shift.y = FloorDistance(shift.y);
    hips->transform().setPosition(hips->transform().position() - shift);
    transform().setPosition(transform().position() + shift);
  }

  for (TransformComponent& node : _transforms) {
    engine::GameObject* object = node.Transform.get();
    if (!object) continue;
    // Stored after the shift, which changes local positions, and before the animator comes back on
    // and poses the nodes anew.
    node.StoredRotation = node.PrivRotation = object->transform().localRotation();
    node.StoredPosition = node.PrivPosition = object->transform().localPosition();
  }

  if (m_Animator) {
    m_Animator->setEnabled(true);
    m_Animator->rebind();
    m_Animator->setTrigger("IsStanding");
  }
  ActivateRagdollParts(false);
}

float ActiveRD::FloorDistance(float shiftY) const {
  const engine::GameObject* hips = HipsTransfrom.get();
  if (!hips) return shiftY;
  auto& physics = engine().system<engine::PhysicsWorld>();
  std::optional<float> highest;
  for (const engine::RaycastHit& hit : physics.rayTestAll(hips->transform().position(), {0, -1, 0},
                                                          engine::PhysicsWorld::unlimited)) {
    const engine::Transform& struck = hit.transform();
    // The parts' colliders are still on when GetUp asks, so the ray can strike them.
    if (struck.isChildOf(transform())) continue;  // the rig's own parts
    if (!highest || hit.point.y > *highest) highest = hit.point.y;
  }
  // With the root at 1 and floors at 0 and -3 under the hips, the highest counts and the result is
  // -1.
  return highest ? *highest - transform().position().y : shiftY;
}

void ActiveRD::lateUpdate() {
  if (State == ActiveState::BlendToAnimation) BlendToAnimation();
}

void ActiveRD::BlendToAnimation() {
  const float elapsed = static_cast<float>(engine().time().time) - _ragdollingEndTime;
  // Over 0.5 s, w falls from 1 to 0: after 0.2 s it is 0.6, so the pose is still 60% the collapsed
  // one.
  const float a = std::clamp(elapsed / RagdollToMecanimBlendTime, 0.0f, 1.0f);
  const float w = 1 - a;

  if (engine::GameObject* hips = HipsTransfrom.get()) {
    engine::Transform& t = hips->transform();
    // Hips that are still where the last blend put them were not moved by the animation. The
    // earlier animated position is then kept, as blending from an already blended one would
    // distort the path.
    if (!SamePosition(t.position(), _storedHipsPositionPrivBlend))
      _storedHipsPositionPrivAnim = t.position();
    _storedHipsPositionPrivBlend =
        _storedHipsPositionPrivAnim + (_storedHipsPosition - _storedHipsPositionPrivAnim) * w;
    t.setPosition(_storedHipsPositionPrivBlend);
  }

  for (TransformComponent& node : _transforms) {
    engine::GameObject* object = node.Transform.get();
    if (!object) continue;
    engine::Transform& t = object->transform();
    // The same test for each node: one the animation has not touched since the last blend is left
    // alone.
    if (!SameRotation(t.localRotation(), node.PrivRotation)) {
      node.PrivRotation = glm::slerp(t.localRotation(), node.StoredRotation, w);
      t.setLocalRotation(node.PrivRotation);
    }
    if (!SamePosition(t.localPosition(), node.PrivPosition)) {
      node.PrivPosition = SlerpVector(t.localPosition(), node.StoredPosition, w);
      t.setLocalPosition(node.PrivPosition);
    }
  }

  // The clamp makes w exactly 0 at the end, so the last pass has already applied the plain
  // animated pose.
  if (w == 0) State = ActiveState::IsAnimated;
}
