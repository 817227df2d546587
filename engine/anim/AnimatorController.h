// The data behind an animator: its parameters (bools and triggers), its clips, its states (each
// plays a clip) and the transitions between them. Transitions from "Any" are tried before those of
// the current state; the first whose conditions all hold (and whose exit time, if it has one, has
// passed) is taken, at most one a frame, and it uses up the triggers it tested. Built in code or
// loaded as an asset:
//   {"$type": "AnimatorController", "defaultState": "Idle",
//    "parameters": [{"name": "Hunting", "type": "bool", "default": false},
//                   {"name": "IsStanding", "type": "trigger"}],
//    "clips": [{"name": "Throw", "length": 1.2, "loop": true,
//               "events": [{"time": 0.6, "function": "Javelin"}]}],
//    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Hunt", "clip": "Throw", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Hunt",
//                     "conditions": [{"parameter": "Hunting", "equals": true}]},
//                    {"from": "Hunt", "to": "Idle", "exitTime": 1}]}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Asset.h"

namespace engine {

class AnimatorController : public Asset {
 public:
  static constexpr const char* assetType = "AnimatorController";
  static constexpr const char* anyState = "Any";

  enum class ParameterType { Bool, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;
  };
  struct State {
    std::string name;
    int clip = -1;  // index into clips(), -1 for none
    float speed = 1;
  };
  struct Condition {
    int parameter = -1;
    bool equals = true;  // a trigger condition holds while the trigger is set
  };
  // The conditions of a transition as tests over an animator's parameter values packed 64 to a
  // word (parameter i is bit i % 64 of word i / 64): each word, masked, must equal the wanted bits.
  // An animator tries every transition every frame; this keeps that a few instructions.
  struct BitTest {
    size_t word = 0;
    uint64_t mask = 0;
    uint64_t want = 0;
  };
  struct Transition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<Condition> conditions;
    float exitTime = -1;         // normalized time of the source state; below 0: none
    std::vector<BitTest> tests;  // the conditions, one test per word they touch
  };

  // Building; names are resolved as given, so add parameters, clips and states first.
  void addParameter(std::string name, ParameterType type, bool defaultValue = false);
  void addClip(AnimationClip clip);
  void addState(std::string name, std::string_view clip = {}, float speed = 1);
  // from is a state name or anyState; conditions name parameters with the value they must have.
  void addTransition(std::string_view from, std::string_view to,
                     std::vector<std::pair<std::string, bool>> conditions = {},
                     float exitTime = -1);
  void setDefaultState(std::string_view state);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& animationClips() const { return clips_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  // Indices into transitions() of those from a state (an index into states()), in the order they
  // were added; -1 for those from any state. A transition whose conditions want one parameter
  // both ways can never be taken and is in no list.
  const std::vector<int>& transitionsFrom(int state) const {
    return state < 0 ? fromAny_ : fromState_[state];
  }

  int parameterIndex(std::string_view name) const;
  int stateIndex(std::string_view name) const;
  const AnimationClip* clip(std::string_view name) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> fromAny_;
  std::vector<std::vector<int>> fromState_;  // by state index
  int defaultState_ = 0;
};

void from_json(const nlohmann::json& j, AnimatorController& controller);

}  // namespace engine
