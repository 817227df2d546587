// Places rectangles in a texture row by row ("shelves"), with a gap round each one.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine::ui {

class ShelfPacker {
 public:
  ShelfPacker(int size, int gap) : ShelfPacker(size, size, gap) {}
  ShelfPacker(int width, int height, int gap) : width_(width), height_(height), gap_(gap) {}

  // The top-left corner of a free place for a w x h rectangle, or nothing when it is full.
  std::optional<glm::ivec2> place(int w, int h);
  void clear();
  // Widens and heightens the texture: what is placed stays where it is, the current shelf runs on
  // into the new width and new shelves go below.
  void grow(int width, int height);

 private:
  int width_;
  int height_;
  int gap_;
  int x_ = 0;
  int y_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine::ui
