#include "engine/ui/draw/ShelfPacker.h"

#include <algorithm>

namespace engine::ui {

std::optional<glm::ivec2> ShelfPacker::place(int w, int h) {
  const int cw = w + 2 * gap_, ch = h + 2 * gap_;
  if (cw > width_ || ch > height_) return std::nullopt;
  if (x_ + cw > width_) {
    y_ += shelfHeight_;
    x_ = 0;
    shelfHeight_ = 0;
  }
  if (y_ + ch > height_) return std::nullopt;
  const glm::ivec2 at(x_ + gap_, y_ + gap_);
  x_ += cw;
  shelfHeight_ = std::max(shelfHeight_, ch);
  return at;
}

void ShelfPacker::grow(int width, int height) {
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
}

void ShelfPacker::clear() {
  x_ = y_ = shelfHeight_ = 0;
}

}  // namespace engine::ui
