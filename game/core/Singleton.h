// Base of the managers that exist once while a scene is loaded and register themselves when they
// are created. A second copy destroys its whole scene object before it does anything.
#pragma once

#include "engine/core/Engine.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // The registered instance; absent before one registers or once it is destroyed.
  static engine::Ref<T> Instance() { return instance_; }

  // When true the object carrying the instance survives scene loads.
  bool _dontDestroyOnLoad = false;

 protected:
  virtual void OnAwake() {}

  void awake() final {
    if (instance_) {
      engine().destroy(gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    if (_dontDestroyOnLoad) gameObject().dontDestroyOnLoad();
    OnAwake();
  }

 private:
  static inline engine::Ref<T> instance_;
};
