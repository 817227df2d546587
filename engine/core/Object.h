// Base of everything a weak reference can point at: scene objects, components and loaded assets.
// Destroying an object kills its life token, so every Ref to it reads as absent from then on.
#pragma once

#include <memory>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool alive() const { return life_ != nullptr; }
  std::weak_ptr<char> lifeToken() const { return life_; }

 protected:
  // Marks the object as gone for every weak reference; the memory may live a little longer.
  void killLifeToken() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

}  // namespace engine
