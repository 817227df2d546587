// An axis-aligned rectangle: its lower-left corner and its size.
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
  glm::vec2 min{0};
  glm::vec2 size{0};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Edges count as inside.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
