// A weak reference to an engine object (scene object, component, asset). It reads as absent once
// its target is destroyed, the way phone engines compare destroyed objects equal to null.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"

namespace engine {

// Thrown when code dereferences an absent reference. The frame loop catches it per hook, logs an
// error and goes on, as a phone engine does with its null-reference error.
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = static_cast<const Object*>(target)->lifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return !life_.expired(); }
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T& checked() const {
    T* p = get();
    if (!p) throw NullReferenceError(std::string("absent reference to ") + typeid(T).name());
    return *p;
  }

  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
