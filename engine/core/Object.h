// Base of everything a weak reference can point at: scene objects, components and loaded assets.
// Destroying an object kills its life token, so every Ref to it reads as absent from then on.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/BlockPool.h"

namespace engine {

class Object {
 public:
  Object() : life_(std::allocate_shared<char>(pool::Allocator<char>{}, 0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Scene objects and components are made and freed by the thousand at a scene load.
  static void* operator new(std::size_t size) { return pool::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    pool::deallocate(block, size);
  }
  // The pool's blocks are aligned as the system allocator's are; a class asking for more gets the
  // system allocator's aligned form.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  bool alive() const { return life_ != nullptr; }
  std::weak_ptr<char> lifeToken() const { return life_; }

 protected:
  // Marks the object as gone for every weak reference; the memory may live a little longer.
  void killLifeToken() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

}  // namespace engine
