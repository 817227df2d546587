// One node of an authored layout (segment templates, bonus courses, props, side scenery): a plain
// tree that the scene builder turns into scene objects. Nothing here touches the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/content/ContentJson.h"

// Box: `size` is the full extent on each axis. Sphere: size.x is the diameter. Capsule and
// cylinder: size.x is the diameter and size.y the height, along the node's y axis.
enum class LayoutShape { none, box, sphere, capsule, cylinder };

enum class LayoutCollider { none, solid, trigger };

// "static" in the files: a body that never moves.
enum class LayoutBody { fixed, kinematic, dynamic };

// A game component on a node; `data` holds its authored fields as written, since their meaning
// belongs to the component ("Gold", "ElephantObstacles", "Hunter", ...).
struct LayoutComponent {
  std::string type;
  Json data = Json::object();

  bool operator==(const LayoutComponent&) const = default;
};

struct LayoutNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler angles in degrees, applied about z, then x, then y
  glm::vec3 scale{1.0f};
  LayoutShape shape = LayoutShape::none;
  glm::vec3 size{1.0f};
  LayoutCollider collider = LayoutCollider::none;
  bool colliderEnabled = true;
  LayoutBody body = LayoutBody::fixed;
  bool freezeAll = false;  // a body held still on every axis until the game frees it
  std::string material;    // the node is drawn with this material when set
  std::string model;       // a model or rig that the game builds in code, placed at the node
  std::vector<LayoutComponent> components;
  std::vector<LayoutNode> children;

  // The descendant reached by child names separated by '/', or null.
  const LayoutNode* Find(std::string_view path) const;
  // The first component of this type on this node, or null.
  const LayoutComponent* Component(std::string_view type) const;

  bool operator==(const LayoutNode&) const = default;
};
