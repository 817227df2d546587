/*
 * Keeps the size at least one pixel each way and reports only real changes.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {

void Screen::setSize(int width, int height) {
  const glm::ivec2 size{std::max(width, 1), std::max(height, 1)};
  if (size == size_) return;
  size_ = size;
  if (listener_) listener_(size_);
}

}  // namespace engine
