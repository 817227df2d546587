/*
 * Builds the tables an animator plays from, turning names into indices as each item is added. A
 * state looks up its clip, and a transition its states and parameters, at that moment, so
 * from_json adds its sections in dependency order. addTransition also packs the conditions into
 * bit tests and files the transition under its source, so trying transitions during play needs no
 * name lookup.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

void AnimatorController::addParameter(std::string name, ParameterType type, bool defaultValue) {
  // A trigger starts unset even when a default of true is passed.
  parameters_.push_back({std::move(name), type, type == ParameterType::Bool && defaultValue});
}

void AnimatorController::addClip(AnimationClip clip) {
  // Animators call events in stored order; the stable sort keeps events with equal times in the
  // order they were authored.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  clips_.push_back(std::move(clip));
}

void AnimatorController::addState(std::string name, std::string_view clip, float speed) {
  int index = -1;
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == clip) index = static_cast<int>(i);
  // The state is still added, with clip index -1, and an animator treats it as a state without a
  // clip.
  if (!clip.empty() && index < 0)
    Log::warning("Animator state " + name + " names the missing clip " + std::string(clip));
  states_.push_back({std::move(name), index, speed});
  // Grows in step with states_, so every state index is also valid in transitionsFrom.
  fromState_.emplace_back();
}

void AnimatorController::addTransition(std::string_view from, std::string_view to,
                                       std::vector<std::pair<std::string, bool>> conditions,
                                       float exitTime) {
  Transition t;
  t.from = from == anyState ? -1 : stateIndex(from);
  t.to = stateIndex(to);
  t.exitTime = exitTime;
  // An unknown source and anyState both give -1, so the name has to be checked too. The transition
  // is stored only at the very end, so a rejected one leaves nothing behind.
  if ((from != anyState && t.from < 0) || t.to < 0) {
    Log::warning("Animator transition " + std::string(from) + " -> " + std::string(to) +
                 " names a missing state");
    return;
  }
  for (auto& [name, value] : conditions) {
    const int p = parameterIndex(name);
    if (p < 0) {
      Log::warning("Animator transition condition names the missing parameter " + name);
      return;
    }
    t.conditions.push_back({p, value});
  }
  bool possible = true;
  // Conditions on the same word merge into one test. Parameter 1 true and parameter 3 false give
  // word 0 with mask 1010 and want 0010 in binary; parameter 70 would add a second test on word 1,
  // bit 6.
  for (const Condition& cond : t.conditions) {
    const size_t word = static_cast<size_t>(cond.parameter) / 64;
    const uint64_t bit = uint64_t{1} << (cond.parameter % 64);
    auto test = std::find_if(t.tests.begin(), t.tests.end(),
                             [&](const BitTest& b) { return b.word == word; });
    if (test == t.tests.end()) test = t.tests.insert(t.tests.end(), BitTest{word, 0, 0});
    // The bit was already claimed by an earlier condition that wants the opposite value. Repeating
    // the same condition is harmless.
    if ((test->mask & bit) && ((test->want & bit) != 0) != cond.equals) possible = false;
    test->mask |= bit;
    if (cond.equals) test->want |= bit;
  }
  const int index = static_cast<int>(transitions_.size());
  if (possible) {
    // Unknown sources were turned away above, so -1 can only mean any state here.
    if (t.from < 0) {
      fromAny_.push_back(index);
    } else {
      fromState_[t.from].push_back(index);
    }
  }
  transitions_.push_back(std::move(t));
}

void AnimatorController::setDefaultState(std::string_view state) {
  const int index = stateIndex(state);
  // An unknown name changes nothing and gives no warning; without a valid call the first state
  // added is the default.
  if (index >= 0) defaultState_ = index;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into clips_, so a later addClip may invalidate it.
const AnimationClip* AnimatorController::clip(std::string_view name) const {
  for (const AnimationClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

void from_json(const nlohmann::json& j, AnimatorController& controller) {
  for (const auto& p : j.value("parameters", nlohmann::json::array())) {
    // Any type other than "trigger" is read as a bool. Missing optional keys take defaults, while
    // a missing name throws.
    const bool trigger = p.value("type", "bool") == "trigger";
    controller.addParameter(p.at("name").get<std::string>(),
                            trigger ? AnimatorController::ParameterType::Trigger
                                    : AnimatorController::ParameterType::Bool,
                            p.value("default", false));
  }
  for (const auto& c : j.value("clips", nlohmann::json::array())) {
    AnimationClip clip;
    clip.name = c.at("name").get<std::string>();
    // A negative length becomes 0, which animators treat as a clip already finished.
    clip.length = std::max(c.value("length", 1.0f), 0.0f);
    clip.loop = c.value("loop", false);
    for (const auto& e : c.value("events", nlohmann::json::array()))
      clip.events.push_back({e.value("time", 0.0f), e.at("function").get<std::string>()});
    controller.addClip(std::move(clip));
  }
  for (const auto& s : j.value("states", nlohmann::json::array()))
    controller.addState(s.at("name").get<std::string>(), s.value("clip", ""),
                        s.value("speed", 1.0f));
  for (const auto& t : j.value("transitions", nlohmann::json::array())) {
    std::vector<std::pair<std::string, bool>> conditions;
    for (const auto& c : t.value("conditions", nlohmann::json::array()))
      conditions.emplace_back(c.at("parameter").get<std::string>(), c.value("equals", true));
    controller.addTransition(t.at("from").get<std::string>(), t.at("to").get<std::string>(),
                             std::move(conditions), t.value("exitTime", -1.0f));
  }
  // Comes after the states because the name is resolved at once.
  if (j.contains("defaultState"))
    controller.setDefaultState(j.at("defaultState").get<std::string>());
}

}  // namespace engine
