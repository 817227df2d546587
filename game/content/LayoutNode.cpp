/*
 * Looks up nodes and components in a layout tree, returning pointers into it that last while the
 * tree is unchanged.
 */
#include "game/content/LayoutNode.h"

const LayoutNode* LayoutNode::Find(std::string_view path) const {
  const LayoutNode* node = this;
  while (node && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const LayoutNode* next = nullptr;
    for (const LayoutNode& child : node->children) {
      if (child.name == name) {
        next = &child;
        break;
      }
    }
    // A missing child ends the walk with null. An empty path yields this node.
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return node;
}

const LayoutComponent* LayoutNode::Component(std::string_view type) const {
  for (const LayoutComponent& component : components) {
    if (component.type == type) return &component;
  }
  return nullptr;
}
