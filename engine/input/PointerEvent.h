// One press, move or release of a pointer (the mouse or a finger) as the platform reported it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
  enum class Type { down, move, up };
  Type type;
  int id;
  glm::vec2 position;  // window pixels from the bottom-left corner, y up
};

}  // namespace engine
