// The game components a layout may name, by type name: each game module registers a factory that
// adds its component to a built object and fills in the authored fields, e.g.
//   ComponentRegistry::add("Gold", [](engine::GameObject& object, const Json& data) { ... });
// The layout builder calls the factory once the node's children exist, so a factory may bind
// references to them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/content/ContentJson.h"

class ComponentRegistry {
 public:
  using Factory = std::function<void(engine::GameObject& object, const Json& data)>;

  // A later factory for the same type replaces the earlier one.
  static void add(std::string type, Factory factory);
  // The factory of this type, or nullptr.
  static const Factory* find(std::string_view type);
};
