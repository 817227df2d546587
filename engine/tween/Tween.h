// One running tween: what it animates on its target object, for how long, and how. Made by the
// functions of Tweens.h and configured by chaining the setters; advanced once per frame by the
// engine's TweenManager.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

using TweenId = uint64_t;

enum class TweenLoop { none, restart, pingPong };

enum class TweenKind {
  move,        // position, world or local, per-axis mask
  rotateTo,    // Euler angles, world or local, per-axis mask
  rotateBy,    // adds degrees about an axis, world or local
  scale,       // local scale, per-axis mask
  punchScale,  // local scale swings by an amount and returns
  shakeScale,  // local scale trembles by an amount and returns
  value,       // a float, vector or colour handed to the update callback
};

class Tween {
 public:
  Tween(TweenId id, TweenKind kind, GameObject& target) : id_(id), kind_(kind), target_(target) {}

  TweenId id() const { return id_; }
  GameObject* target() const { return target_.get(); }

  Tween& setTime(float seconds) {
    duration_ = seconds;
    return *this;
  }
  // Duration from distance over speed (units, degrees or value per second), fixed at start.
  Tween& setSpeed(float perSecond) {
    speed_ = perSecond;
    return *this;
  }
  Tween& setDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& setEase(Ease curve) {
    ease_ = curve;
    return *this;
  }
  // count < 0 loops without end.
  Tween& setLoopRestart(int count = -1) {
    loop_ = TweenLoop::restart;
    loops_ = count;
    return *this;
  }
  Tween& setLoopPingPong(int count = -1) {
    loop_ = TweenLoop::pingPong;
    loops_ = count;
    return *this;
  }
  Tween& setIgnoreTimeScale(bool realTime = true) {
    realTime_ = realTime;
    return *this;
  }
  Tween& setOnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
  }
  // Float value tweens get their value; other tweens get their eased progress.
  Tween& setOnUpdate(std::function<void(float)> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  Tween& setOnUpdateVector(std::function<void(glm::vec3)> fn) {
    onUpdateVector_ = std::move(fn);
    return *this;
  }
  Tween& setOnUpdateColor(std::function<void(Color)> fn) {
    onUpdateColor_ = std::move(fn);
    return *this;
  }
  Tween& setOnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }

  bool finished() const { return finished_; }
  void cancel() { finished_ = true; }

 private:
  friend class TweenManager;
  friend struct TweenSetup;

  // Advances by dt seconds; returns the completion callback to run, if it completed.
  void advance(float dt);
  void begin();
  void apply(GameObject& object, float progress);
  // The value at eased progress e, and base with the masked axes set to it.
  glm::vec3 along(float e) const;
  glm::vec3 masked(glm::vec3 base, float e) const;
  glm::vec4 current() const;

  TweenId id_;
  TweenKind kind_;
  Ref<GameObject> target_;
  bool world_ = false;
  glm::bvec3 mask_{true};
  glm::vec4 from_{0};
  glm::vec4 to_{0};
  bool hasFrom_ = false;
  glm::vec3 axis_{0, 1, 0};  // unit length
  glm::quat startRotation_{1, 0, 0, 0};
  int valueSize_ = 1;  // 1 float, 3 vector, 4 colour

  float duration_ = 1;
  float speed_ = 0;
  float delay_ = 0;
  Ease ease_ = Ease::linear;
  TweenLoop loop_ = TweenLoop::none;
  int loops_ = 0;
  bool realTime_ = false;

  float elapsed_ = 0;
  bool started_ = false;
  bool backwards_ = false;
  bool finished_ = false;

  std::function<void()> onStart_;
  std::function<void(float)> onUpdate_;
  std::function<void(glm::vec3)> onUpdateVector_;
  std::function<void(Color)> onUpdateColor_;
  std::function<void()> onComplete_;
};

}  // namespace engine
