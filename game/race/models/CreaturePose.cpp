/*
 * Moves a creature's body and parts by code, following the state its animator is in. Bind() stores
 * the rest pose and hooks into the animator; SetBody(), Swing() and Tuck() record what each named
 * state does. The animator's listener then calls Apply(), which blends one weight per state and
 * writes the result to the transforms. states_, bodies_ and weights_ share their indices, so they
 * must grow together, as they do in State().
 */
#include "game/race/models/CreaturePose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimationClip.h"

namespace {

// How fast a pose blends into the next, per second.
constexpr float kBlendRate = 10;

// Closes part of the gap: a fifth of it at dt 0.02. From 0.1 s up the min lands exactly on target,
// where a larger factor would overshoot.
float Approach(float value, float target, float dt) {
  return value + (target - value) * std::min(1.0f, kBlendRate * dt);
}

// Equal to the last bit: unlike ==, tells 0 from -0, which later arithmetic may tell apart too.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void CreaturePose::Bind(engine::Animator& animator, engine::Ref<engine::Animator> racer,
                        engine::GameObject& body) {
  racer_ = std::move(racer);
  body_ = body;
  bodyRest_ = body.transform().localPosition();
  bodyRestRotation_ = body.transform().localRotation();
  // Makes the next Apply() work out the turn afresh from the new rest rotation.
  bodyTurnKnown_ = false;
  engine::Ref<CreaturePose> self(this);
  animator.setPoseListener([self](const engine::Animator& a) {
    if (CreaturePose* p = self.get(); p && p->enabled() && p->Moves()) p->Apply(a.pose());
  });
}

// An unknown name is added with weight 0. Entries are not removed or reordered, so motions can
// store the index.
int CreaturePose::State(std::string_view name) {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i] == name) return static_cast<int>(i);
  states_.emplace_back(name);
  bodies_.emplace_back();
  weights_.push_back(0);
  return static_cast<int>(states_.size() - 1);
}

// The first call for a part captures its current rotation and scale as its rest, so the part must
// be in its rest pose by then.
CreaturePose::Moved& CreaturePose::Entry(engine::GameObject& part) {
  for (Moved& m : moved_)
    if (m.part.get() == &part) return m;
  moved_.push_back({part, part.transform().localRotation(), part.transform().localScale(), {}, {}});
  return moved_.back();
}

void CreaturePose::SetBody(const std::string& state, const BodyPose& pose) {
  bodies_[State(state)] = pose;
}

void CreaturePose::Swing(std::initializer_list<const char*> states, engine::GameObject& part,
                         const glm::vec3& axis, float base, float degrees, float phase) {
  for (const char* state : states) {
    const int s = State(state);
    Entry(part).motions.push_back({s, glm::normalize(axis), base, degrees, phase});
  }
}

void CreaturePose::Tuck(std::initializer_list<const char*> states, engine::GameObject& part) {
  for (const char* state : states) {
    const int s = State(state);
    Entry(part).tucked.push_back(s);
  }
}

// With a rig_ the pose runs whenever that is active, even if nothing is drawn; without one it runs
// only when the engine draws.
bool CreaturePose::Moves() const {
  return rig_ ? rig_->isActiveAndEnabled() : engine().draws();
}

void CreaturePose::Apply(const engine::AnimatorPose& pose) {
  const float dt = engine().time().deltaTime;
  // State() may add an entry, so it comes before the loops. Without a state, -1 matches no index
  // and all weights fade out.
  const int current = pose.state ? State(*pose.state) : -1;
  for (size_t i = 0; i < weights_.size(); ++i)
    weights_[i] = Approach(weights_[i], static_cast<int>(i) == current ? 1.0f : 0.0f, dt);
  const bool idle = racer_ && racer_->isInState("Idle");
  moving_ = Approach(moving_, idle ? 0.0f : 1.0f, dt);

  float cycle = 0;
  // A clipTime of 0.3 in a clip of length 1.2 gives cycle 0.25, where wave(0) peaks at 1. Without
  // a clip, or with one of length 0, cycle stays 0.
  if (pose.clip && pose.clip->length > 0) cycle = pose.clipTime / pose.clip->length;
  auto wave = [&](float phase) { return std::sin(glm::two_pi<float>() * (cycle + phase)); };

  if (engine::GameObject* body = body_.get()) {
    glm::vec3 offset(0);
    glm::vec3 euler(0);
    // The absolute value makes the body hop twice per cycle.
    const float hop = std::abs(wave(0));
    for (size_t i = 0; i < bodies_.size(); ++i) {
      offset += bodies_[i].offset * weights_[i];
      euler += bodies_[i].euler * weights_[i];
      offset.y += bodies_[i].bob * hop * weights_[i] * moving_;
    }
    if (!bodyTurnKnown_ || !SameBits(euler, bodyEuler_)) {
      bodyTurnKnown_ = true;
      bodyEuler_ = euler;
      bodyTurn_ = bodyRestRotation_ * engine::eulerToQuat(euler);
      bodyTurnStored_ = glm::normalize(bodyTurn_);
    }
    // A body that holds its pose (the blend settled) keeps its transform untouched, so what rides
    // on it is not taken for moved. The comparison is bit for bit: the transform keeps exactly what
    // setting it again would store.
    engine::Transform& t = body->transform();
    const glm::vec3 position = bodyRest_ + offset;
    if (!SameBits(t.localPosition(), position)) t.setLocalPosition(position);
    if (!SameBits(t.localRotation(), bodyTurnStored_)) t.setLocalRotation(bodyTurn_);
  }

  for (Moved& m : moved_) {
    engine::GameObject* part = m.part.get();
    if (!part) continue;
    glm::quat q = m.rest;
    for (const Motion& motion : m.motions) {
      const float w = weights_[motion.state];
      // A fading weight loses a share of itself per frame and can linger just above 0, so tiny
      // ones are skipped.
      if (w <= 0.001f) continue;
      // At base 0, degrees 28, full wave and moving_, a weight of 0.5 gives 14 degrees. For an
      // idle racer moving_ fades and only base remains.
      const float angle = (motion.base + motion.degrees * wave(motion.phase) * moving_) * w;
      q = q * glm::angleAxis(glm::radians(angle), motion.axis);
    }
    part->transform().setLocalRotation(q);
    if (!m.tucked.empty()) {
      float tuck = 0;
      // Weights of several tucking states add up, so the part stays hidden while one blends into
      // another; the max keeps the scale from turning negative.
      for (int s : m.tucked) tuck += weights_[s];
      part->transform().setLocalScale(m.restScale * std::max(0.0f, 1 - tuck));
    }
  }
}
