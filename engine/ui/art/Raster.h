// A small RGBA picture painted with signed-distance shapes, for the UI's generated sprites.
// Painters work in unit space: y runs 0..1 from the bottom edge to the top, x runs 0..width/height
// from the left, so a painter draws the same picture at any size. Edges are anti-aliased over one
// pixel. Pixels are kept premultiplied by alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

// Distance from a unit-space point to the shape's outline, negative inside.
using Shape = std::function<float(glm::vec2)>;

class Raster {
 public:
  Raster(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return float(width_) / float(height_); }
  // One pixel in unit space.
  float pixel() const { return 1.0f / float(height_); }

  // Paints the shape over what is there. `softness` widens the edge (for shadows and glows).
  void fill(const Shape& shape, glm::vec4 color, float softness = 0);
  // Paints with a vertical gradient from `bottom` to `top` across the shape's unit-space span.
  void fillGradient(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0 = 0,
                    float y1 = 1);
  // Paints the shape with a colour that varies over it (a picture seen through the shape).
  void fillWith(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    paint(shape, 0, color);
  }
  // Paints a band of the given width centred on the outline.
  void stroke(const Shape& shape, float width, glm::vec4 color);

  // Premultiplied RGBA, 8 bits a channel, top row first (a sprite atlas's order) or bottom row
  // first (a Texture's).
  enum class Rows { topFirst, bottomFirst };
  std::vector<std::uint8_t> rgba8(Rows order = Rows::topFirst) const;
  glm::vec4 at(int x, int y) const { return pixels_[y * width_ + x]; }

 private:
  void paint(const Shape& shape, float softness, const std::function<glm::vec4(glm::vec2)>& color);

  int width_;
  int height_;
  std::vector<glm::vec4> pixels_;  // bottom row first
};

}  // namespace engine::ui
