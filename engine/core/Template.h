// A factory for a hierarchy of scene objects (a segment, a coin, a javelin, a panel). Each
// instantiation builds a fresh copy; its creation hooks run once the whole copy exists.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Template {
 public:
  // Builds the copy's root object (and everything under it) and returns the root.
  using Build = std::function<GameObject&(Engine&)>;

  Template() = default;
  Template(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(build_); }

  // Under parent (or at the root), keeping the template's own local pose.
  GameObject& instantiate(Engine& engine, Transform* parent = nullptr) const;
  // At a world position and rotation, under parent when given.
  GameObject& instantiate(Engine& engine, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr) const;

 private:
  std::string name_;
  Build build_;
};

}  // namespace engine
