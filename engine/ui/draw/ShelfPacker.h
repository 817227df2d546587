// Places rectangles in a texture row by row ("shelves"), with a gap round each one.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class ShelfPacker {
 public:
  ShelfPacker(int size, int gap) : ShelfPacker(size, size, gap) {}
  ShelfPacker(int width, int height, int gap) : width_(width), height_(height), gap_(gap) {}

  // The top-left corner of a free place for a w x h rectangle, or nothing (and no change) when it
  // is full.
  std::optional<glm::ivec2> place(int w, int h);
  void clear();
  // Widens and heightens the texture: what is placed stays where it is, every shelf so far runs on
  // into the new width (the earlier ones are filled first) and new shelves go below.
  void grow(int width, int height);

 private:
  int width_;
  int height_;
  int gap_;
  int x_ = 0;
  int y_ = 0;
  int shelfHeight_ = 0;
  // A shelf above the current one: its top, its height, where its free room starts.
  struct Shelf {
    int y;
    int height;
    int x;
  };
  std::vector<Shelf> closed_;
  std::vector<Shelf> widened_;  // closed before the texture grew wider: room on their right
};

}  // namespace engine::ui
