// Turns authored layout nodes into scene objects: names, tags, active flags and poses; shapes
// drawn with the material table's materials; solid or trigger colliders; kinematic or dynamic
// bodies; the rigs the game builds in code; and game components by type name through the
// ComponentRegistry, added once the node's children exist. A whole tree is one build: creation
// hooks run when it is complete.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/content/LayoutNode.h"

class LayoutBuilder {
 public:
  explicit LayoutBuilder(engine::Engine& engine) : engine_(engine) {}

  engine::GameObject& Build(const LayoutNode& node, engine::Transform* parent = nullptr) const;

  // A template that builds a fresh copy of node; the node must outlive the template.
  static engine::Template MakeTemplate(std::string name, const LayoutNode& node);

 private:
  engine::GameObject& BuildNode(const LayoutNode& node, engine::Transform* parent,
                                bool piece) const;
  void AddShape(engine::GameObject& object, const LayoutNode& node, bool piece) const;
  void AddModel(engine::GameObject& object, const std::string& model) const;
  void AddComponent(engine::GameObject& object, const LayoutComponent& component) const;

  engine::Engine& engine_;
};
