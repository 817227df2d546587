#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/NamedOperations.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

const std::string kNoState;

}  // namespace

void Animator::setController(AnimatorController* controller) {
  controller_ = controller;
  rebind();
}

void Animator::rebind() {
  values_.clear();
  state_ = -1;
  time_ = 0;
  entered_ = false;
  const AnimatorController* c = controller_.get();
  if (!c) return;
  for (const auto& p : c->parameters()) values_.push_back(p.defaultValue);
  if (!c->states().empty()) enter(c->defaultState());
}

int Animator::parameter(std::string_view name, AnimatorController::ParameterType type) const {
  const AnimatorController* c = controller_.get();
  const int index = c ? c->parameterIndex(name) : -1;
  if (index < 0 || c->parameters()[index].type != type ||
      static_cast<size_t>(index) >= values_.size()) {
    Log::warning("Animator on " + gameObject().name() + " has no " +
                 (type == AnimatorController::ParameterType::Bool ? "bool" : "trigger") +
                 " parameter " + std::string(name));
    return -1;
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  const int p = parameter(name, AnimatorController::ParameterType::Bool);
  if (p >= 0) values_[p] = value;
}

bool Animator::getBool(std::string_view name) const {
  const int p = parameter(name, AnimatorController::ParameterType::Bool);
  return p >= 0 && values_[p];
}

void Animator::setTrigger(std::string_view name) {
  const int p = parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) values_[p] = true;
}

void Animator::resetTrigger(std::string_view name) {
  const int p = parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) values_[p] = false;
}

const AnimatorController::State* Animator::state() const {
  const AnimatorController* c = controller_.get();
  if (!c || state_ < 0 || state_ >= static_cast<int>(c->states().size())) return nullptr;
  return &c->states()[state_];
}

const AnimationClip* Animator::clip() const {
  const AnimatorController::State* s = state();
  if (!s || s->clip < 0) return nullptr;
  return &controller_->animationClips()[s->clip];
}

const std::string& Animator::currentStateName() const {
  const AnimatorController::State* s = state();
  return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = clip();
  if (!c || c->length <= 0) return state() ? 1.0f : 0.0f;
  return time_ / c->length;
}

float Animator::clipLength(std::string_view name) const {
  const AnimatorController* c = controller_.get();
  if (const AnimationClip* found = c ? c->clip(name) : nullptr) return found->length;
  Log::warning("Animator on " + gameObject().name() + " has no clip " + std::string(name));
  return 0;
}

AnimatorPose Animator::pose() const {
  AnimatorPose pose;
  const AnimatorController::State* s = state();
  if (!s) return pose;
  pose.state = &s->name;
  pose.clip = clip();
  pose.normalizedTime = normalizedTime();
  if (pose.clip && pose.clip->length > 0) {
    pose.clipTime =
        pose.clip->loop ? std::fmod(time_, pose.clip->length) : std::min(time_, pose.clip->length);
  }
  return pose;
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  entered_ = true;
}

bool Animator::takeTransition() {
  const AnimatorController& c = *controller_.get();
  const float normalized = normalizedTime();
  auto holds = [&](const AnimatorController::Transition& t) {
    if (t.exitTime >= 0 && normalized < t.exitTime) return false;
    for (const auto& cond : t.conditions)
      if (values_[cond.parameter] != cond.equals) return false;
    return true;
  };
  // Transitions from any state first; one never restarts the state it leads to.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : c.transitions()) {
      if (pass == 0 ? (t.from != -1 || t.to == state_) : t.from != state_) continue;
      if (!holds(t)) continue;
      for (const auto& cond : t.conditions)
        if (c.parameters()[cond.parameter].type == AnimatorController::ParameterType::Trigger)
          values_[cond.parameter] = false;
      enter(t.to);
      return true;
    }
  }
  return false;
}

void Animator::collectEvents(float from, float to, std::vector<std::string>& out) const {
  const AnimationClip* c = clip();
  if (!c || c->events.empty()) return;
  const bool fromStart = entered_;
  auto due = [&](float at) { return (fromStart ? at >= from : at > from) && at <= to; };
  if (!c->loop || c->length <= 0) {
    for (const AnimationEvent& e : c->events)
      if (due(e.time)) out.push_back(e.functionName);
    return;
  }
  // A looping clip passes its events once per loop.
  const float length = c->length;
  for (float loopStart = std::floor(from / length) * length; loopStart <= to; loopStart += length)
    for (const AnimationEvent& e : c->events)
      if (due(loopStart + e.time)) out.push_back(e.functionName);
}

void Animator::advance(float dt) {
  if (!state()) return;
  // Parameters added to the controller after the rebind start at their defaults.
  const auto& parameters = controller_->parameters();
  for (size_t i = values_.size(); i < parameters.size(); ++i)
    values_.push_back(parameters[i].defaultValue);
  takeTransition();
  const AnimatorController::State& s = *state();
  const float from = time_;
  time_ += dt * speed_ * s.speed;
  std::vector<std::string> events;
  collectEvents(from, time_, events);
  entered_ = false;
  if (poseListener_) poseListener_(pose());
  for (const std::string& name : events) callOperation(name);
}

void Animator::callOperation(const std::string& name) {
  bool received = false;
  std::vector<Ref<Component>> receivers;
  for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* ops = dynamic_cast<NamedOperations*>(c);
    if (!ops || !ops->hasOperation(name)) continue;
    received = true;
    engine().guarded("animation event", [&] { ops->callOperation(name); });
  }
  if (!received && reportedMissing_.insert(name).second)
    Log::warning("Animation event " + name + " on " + gameObject().name() + " has no receiver");
}

void Animator::onEnable() {
  engine().system<AnimationSystem>().add(*this);
}

void Animator::onDisable() {
  engine().system<AnimationSystem>().remove(*this);
}

}  // namespace engine
