// Places rectangles in a square texture row by row ("shelves"), with a gap round each one.
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine::ui {

class ShelfPacker {
 public:
  ShelfPacker(int size, int gap) : size_(size), gap_(gap) {}

  int size() const { return size_; }
  // The top-left corner of a free place for a w x h rectangle, or nothing when it is full.
  std::optional<glm::ivec2> place(int w, int h);
  void clear();

 private:
  int size_;
  int gap_;
  int x_ = 0;
  int y_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine::ui
