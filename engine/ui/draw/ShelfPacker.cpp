/*
 * Fills the current shelf from left to right and opens a new one below when a rectangle does not
 * fit in the width.
 */
#include "engine/ui/draw/ShelfPacker.h"

#include <algorithm>

namespace engine::ui {

std::optional<glm::ivec2> ShelfPacker::place(int w, int h) {
  const int cw = w + 2 * gap_, ch = h + 2 * gap_;
  if (cw > width_ || ch > height_) return std::nullopt;
  for (Shelf& shelf : widened_) {
    if (ch > shelf.height || shelf.x + cw > width_) continue;
    const glm::ivec2 at(shelf.x + gap_, shelf.y + gap_);
    shelf.x += cw;
    return at;
  }
  // At width 100, with x_ at 90, a cell 20 wide goes below. The fields change after the height
  // check, so a failure alters nothing.
  const bool below = x_ + cw > width_;
  const int y = below ? y_ + shelfHeight_ : y_;
  if (y + ch > height_) return std::nullopt;
  if (below) {
    closed_.push_back({y_, shelfHeight_, x_});
    y_ = y;
    x_ = 0;
    shelfHeight_ = 0;
  }
  const glm::ivec2 at(x_ + gap_, y_ + gap_);
  x_ += cw;
  shelfHeight_ = std::max(shelfHeight_, ch);
  return at;
}

void ShelfPacker::grow(int width, int height) {
  // Extra height gives closed shelves no new room; extra width does.
  if (width > width_) {
    widened_.insert(widened_.end(), closed_.begin(), closed_.end());
    closed_.clear();
  }
  width_ = std::max(width_, width);
  height_ = std::max(height_, height);
}

void ShelfPacker::clear() {
  x_ = y_ = shelfHeight_ = 0;
  closed_.clear();
  widened_.clear();
}

}  // namespace engine::ui
