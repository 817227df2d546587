// Plays an AnimatorController on a scene object: keeps its parameter values, its current state and
// the time into it, takes transitions, and calls the operations its clips' events name on the
// components of its object. Advanced once a frame after the tweens, in game time or, when asked,
// in real time; a disabled animator stands still. Models read pose() or listen for it.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  // Starts over in the controller's default state.
  void setController(AnimatorController* controller);
  AnimatorController* runtimeAnimatorController() const { return controller_.get(); }

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // Back to the default state at its start, parameters at their defaults.
  void rebind();

  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  UpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }

  // The current state; empty without a controller.
  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const { return currentStateName() == name; }
  float stateTime() const { return time_; }
  float normalizedTime() const;
  // The length of the controller's clip of this name; 0, with a warning, when there is none.
  float clipLength(std::string_view clip) const;

  AnimatorPose pose() const;
  // Called after every advance with this animator. A listener with no use for this frame's pose
  // (a model nobody sees) need not read it: pose() is worked out only when asked for.
  void setPoseListener(std::function<void(const Animator&)> listener) {
    poseListener_ = std::move(listener);
  }

  // One frame of playback; called by the animation system.
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

 private:
  // The current state and its clip (either may be absent), looked up once for a whole advance.
  struct Playing {
    const AnimatorController::State* state = nullptr;
    const AnimationClip* clip = nullptr;
  };
  // Whether the state index names one of c's states.
  bool inState(const AnimatorController* c) const;
  Playing playing(const AnimatorController* c) const;
  float normalizedTime(const Playing& playing) const;
  AnimatorPose pose(const Playing& playing) const;
  int parameter(std::string_view name, AnimatorController::ParameterType type) const;
  bool value(int parameter) const { return (values_[parameter / 64] >> (parameter % 64)) & 1; }
  void setValue(int parameter, bool value);
  // Parameters added to the controller after the rebind start at their defaults.
  void addNewParameters(const AnimatorController& c);
  bool takeTransition(const AnimatorController& c);
  void enter(int state);
  // The events of a clip that has some between from and to.
  void collectEvents(const AnimationClip& clip, float from, float to,
                     std::vector<std::string>& out) const;
  void callOperation(const std::string& name);

  Ref<AnimatorController> controller_;
  std::vector<uint64_t> values_;  // parameter i is bit i % 64 of word i / 64
  size_t parameterCount_ = 0;
  // The controller whose transitions were all tried and none taken, with none waiting for an
  // exit time, since the state or a parameter last changed; nullptr when they must be tried.
  const AnimatorController* settled_ = nullptr;
  size_t settledTransitions_ = 0;
  int state_ = -1;
  float time_ = 0;
  bool entered_ = false;  // events at time 0 of the state are still to come
  float speed_ = 1;
  UpdateMode updateMode_ = UpdateMode::Normal;
  std::function<void(const Animator&)> poseListener_;
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
