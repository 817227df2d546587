/*
 * Runs a state machine over the controller's data, holding only this object's playback: packed
 * parameter bits, a state index and the time in that state. Each advance first tries the
 * transitions, then moves time on, collects the events passed, tells the pose listener and last
 * calls the operations. Entering a state or changing a parameter bit clears settled_, which
 * otherwise lets takeTransition skip its tests. The controller may be null, so inState must hold
 * before states() is indexed with state_.
 */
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
  settled_ = nullptr;
  values_.clear();
  parameterCount_ = 0;
  // Without a controller or any states this stays -1, which makes inState false and advance return
  // at once.
  state_ = -1;
  time_ = 0;
  entered_ = false;
  const AnimatorController* c = controller_.get();
  if (!c) return;
  addNewParameters(*c);
  if (!c->states().empty()) enter(c->defaultState());
}

void Animator::addNewParameters(const AnimatorController& c) {
  const auto& parameters = c.parameters();
  if (parameterCount_ >= parameters.size()) return;
  // Rounds up to whole words: 64 parameters take one, 65 take two. Only the new parameters then
  // get their defaults, so values already set survive a controller that grows during play.
  values_.resize((parameters.size() + 63) / 64);
  for (; parameterCount_ < parameters.size(); ++parameterCount_)
    setValue(static_cast<int>(parameterCount_), parameters[parameterCount_].defaultValue);
}

void Animator::setValue(int parameter, bool value) {
  const uint64_t bit = uint64_t{1} << (parameter % 64);
  uint64_t& word = values_[parameter / 64];
  const uint64_t was = word;
  if (value) {
    word |= bit;
  } else {
    word &= ~bit;
  }
  // Only a real change reopens the transitions, so code that sets the same bool every frame does
  // not defeat the shortcut in takeTransition.
  if (word != was) settled_ = nullptr;
}

int Animator::parameter(std::string_view name, AnimatorController::ParameterType type) const {
  const AnimatorController* c = controller_.get();
  const int index = c ? c->parameterIndex(name) : -1;
  // A parameter the controller gained since the last advance may have no bit in values_ yet, so it
  // counts as unknown until addNewParameters has run.
  if (index < 0 || c->parameters()[index].type != type ||
      static_cast<size_t>(index) >= parameterCount_) {
    Log::warning("Animator on " + gameObject().name() + " has no " +
                 (type == AnimatorController::ParameterType::Bool ? "bool" : "trigger") +
                 " parameter " + std::string(name));
    return -1;
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  const int p = parameter(name, AnimatorController::ParameterType::Bool);
  if (p >= 0) setValue(p, value);
}

bool Animator::getBool(std::string_view name) const {
  const int p = parameter(name, AnimatorController::ParameterType::Bool);
  return p >= 0 && value(p);
}

void Animator::setTrigger(std::string_view name) {
  const int p = parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) setValue(p, true);
}

void Animator::resetTrigger(std::string_view name) {
  const int p = parameter(name, AnimatorController::ParameterType::Trigger);
  if (p >= 0) setValue(p, false);
}

bool Animator::inState(const AnimatorController* c) const {
  return c && state_ >= 0 && state_ < static_cast<int>(c->states().size());
}

Animator::Playing Animator::playing(const AnimatorController* c) const {
  if (!inState(c)) return {};
  const AnimatorController::State& s = c->states()[state_];
  return {&s, s.clip < 0 ? nullptr : &c->animationClips()[s.clip]};
}

const std::string& Animator::currentStateName() const {
  const Playing now = playing(controller_.get());
  return now.state ? now.state->name : kNoState;
}

float Animator::normalizedTime() const {
  return normalizedTime(playing(controller_.get()));
}

float Animator::normalizedTime(const Playing& now) const {
  // The result is not wrapped: 3 seconds into a looping clip of 1.2 seconds gives 2.5, so an exit
  // time of 2 means after two loops. A state without a clip, or with one of zero length, counts as
  // finished at 1.
  if (!now.clip || now.clip->length <= 0) return now.state ? 1.0f : 0.0f;
  return time_ / now.clip->length;
}

float Animator::clipLength(std::string_view name) const {
  const AnimatorController* c = controller_.get();
  if (const AnimationClip* found = c ? c->clip(name) : nullptr) return found->length;
  Log::warning("Animator on " + gameObject().name() + " has no clip " + std::string(name));
  return 0;
}

AnimatorPose Animator::pose() const {
  return pose(playing(controller_.get()));
}

AnimatorPose Animator::pose(const Playing& now) const {
  AnimatorPose pose;
  if (!now.state) return pose;
  pose.state = &now.state->name;
  pose.clip = now.clip;
  pose.normalizedTime = normalizedTime(now);
  // At 3 seconds, a looping clip of 1.2 seconds is posed at 0.6, while one that does not loop
  // holds its end at 1.2.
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
  settled_ = nullptr;
}

bool Animator::takeTransition(const AnimatorController& c) {
  // Without an exit time among them, the transitions tried depend only on the state and the
  // parameters: while neither changes (nor the controller's transitions), none will be taken.
  if (settled_ == &c && settledTransitions_ == c.transitions().size()) return false;
  // This is the time reached by the previous advance, as time_ moves on only after this call.
  const float normalized = normalizedTime(playing(&c));
  const auto& transitions = c.transitions();
  bool timed = false;
  auto take = [&](int index) {
    const AnimatorController::Transition& t = transitions[index];
    // Passing time alone can satisfy an exit time, so meeting such a transition keeps the state
    // from being marked settled, even if its conditions fail.
    timed = timed || t.exitTime >= 0;
    if (t.exitTime >= 0 && normalized < t.exitTime) return false;
    // Wanting bit 0 set and bit 2 clear gives mask 101 and want 001 in binary: values 011 pass,
    // values 111 fail.
    for (const AnimatorController::BitTest& test : t.tests)
      if ((values_[test.word] & test.mask) != test.want) return false;
    // Triggers are cleared only once the transition is sure to be taken; a failed attempt leaves
    // them set for a later one.
    for (const auto& cond : t.conditions)
      if (c.parameters()[cond.parameter].type == AnimatorController::ParameterType::Trigger)
        setValue(cond.parameter, false);
    enter(t.to);
    return true;
  };
  // Transitions from any state first; one never restarts the state it leads to.
  for (int index : c.transitionsFrom(-1))
    if (transitions[index].to != state_ && take(index)) return true;
  for (int index : c.transitionsFrom(state_))
    if (take(index)) return true;
  if (!timed) {
    settled_ = &c;
    settledTransitions_ = transitions.size();
  }
  return false;
}

void Animator::collectEvents(const AnimationClip& clip, float from, float to,
                             std::vector<std::string>& out) const {
  // The window excludes from and includes to, so an event exactly on a frame boundary is not
  // called twice. The first advance after enter includes from as well, or an event at time 0 would
  // be missed.
  const bool fromStart = entered_;
  auto due = [&](float at) { return (fromStart ? at >= from : at > from) && at <= to; };
  if (!clip.loop || clip.length <= 0) {
    for (const AnimationEvent& e : clip.events)
      if (due(e.time)) out.push_back(e.functionName);
    return;
  }
  // A looping clip passes its events once per loop.
  const float length = clip.length;
  // Begins with the loop that contains from. With length 1, from 0.9 and to 2.1, the loops start
  // at 0, 1 and 2: an event at 0.5 is due once, at 1.5, and one at 0 is due twice, at 1 and 2.
  for (float loopStart = std::floor(from / length) * length; loopStart <= to; loopStart += length)
    for (const AnimationEvent& e : clip.events)
      if (due(loopStart + e.time)) out.push_back(e.functionName);
}

void Animator::advance(float dt) {
  const AnimatorController* c = controller_.get();
  if (!inState(c)) return;
  if (parameterCount_ < c->parameters().size()) addNewParameters(*c);
  takeTransition(*c);
  // Looked up after the transition, so a state entered this frame already plays for the whole dt
  // at its own speed.
  const Playing now = playing(c);
  const float from = time_;
  time_ += dt * speed_ * now.state->speed;
  // The names are copied and called last because an operation may set parameters, rebind or swap
  // the controller; by then this frame no longer needs the clip or the state.
  std::vector<std::string> events;
  if (now.clip && !now.clip->events.empty()) collectEvents(*now.clip, from, time_, events);
  entered_ = false;
  if (poseListener_) poseListener_(*this);
  for (const std::string& name : events) callOperation(name);
}

void Animator::callOperation(const std::string& name) {
  bool received = false;
  // A snapshot, as an operation may change the component list during the walk; each entry is
  // checked again just before its call. Every enabled component offering the name receives it, not
  // just the first.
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
  // The insert succeeds only for a new name, so a looping clip warns once instead of on every
  // loop.
  if (!received && reportedMissing_.insert(name).second)
    Log::warning("Animation event " + name + " on " + gameObject().name() + " has no receiver");
}

void Animator::onEnable() {
  engine().system<AnimationSystem>().add(*this);
}

// State and time are left alone, so an animator enabled again goes on from where it stopped.
void Animator::onDisable() {
  engine().system<AnimationSystem>().remove(*this);
}

}  // namespace engine
