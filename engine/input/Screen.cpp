#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

void Screen::setSize(int width, int height) {
  size_ = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace engine
