// Base of every behaviour on a scene object. The engine calls the hooks below in the frame order of
// the design notes; a disabled component, or one on an inactive object, gets no hooks and no
// contacts, but its routines go on until its object is deactivated or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Routines run on this component and stop with it (see Routine.h).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  // Calls fn after delay seconds of game time; dropped if this component is destroyed first.
  InvokeId invoke(float delay, std::function<void()> fn);
  void cancelInvoke(InvokeId id);
  void cancelAllInvokes();

  template <class T>
  T* getComponent() const;

  // Engine hooks. Overridden by behaviours; called only by the engine. The base versions of the
  // three per-frame hooks and the four contact hooks tell the engine that this component has
  // none, and it stops calling them: an override must not call them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() { idleHooks_ |= idleFixedUpdate; }
  virtual void update() { idleHooks_ |= idleUpdate; }
  virtual void lateUpdate() { idleHooks_ |= idleLateUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppQuit() {}
  virtual void onTriggerEnter(Collider& /*other*/) { idleHooks_ |= idleTriggerEnter; }
  virtual void onTriggerExit(Collider& /*other*/) { idleHooks_ |= idleTriggerExit; }
  virtual void onCollisionEnter(const Collision& /*collision*/) {
    idleHooks_ |= idleCollisionEnter;
  }
  virtual void onCollisionStay(const Collision& /*collision*/) { idleHooks_ |= idleCollisionStay; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class PhysicsWorld;
  void killComponent() { killLifeToken(); }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable delivered and onDisable not yet
  bool destroyQueued_ = false;
  static constexpr uint8_t idleFixedUpdate = 1, idleUpdate = 2, idleLateUpdate = 4;
  static constexpr uint8_t idleTriggerEnter = 8, idleTriggerExit = 16, idleCollisionEnter = 32,
                           idleCollisionStay = 64;
  uint8_t idleHooks_ = 0;  // hooks found not overridden
  uint8_t listed_ = 0;     // per-frame hook lists this component is on
  size_t slot_ = 0;        // index in the engine's component list
};

}  // namespace engine

#include "engine/core/GameObject.h"

// Asked for many times a frame: defined here, where the object's class is known.
inline engine::Transform& engine::Component::transform() const {
  return gameObject_->transform();
}

inline engine::Engine& engine::Component::engine() const {
  return gameObject_->engine();
}

inline bool engine::Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->activeInHierarchy() && alive();
}

template <class T>
T* engine::Component::getComponent() const {
  return gameObject_->getComponent<T>();
}
