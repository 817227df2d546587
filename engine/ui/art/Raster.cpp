/*
 * Turns distance functions into anti-aliased pixels. Solid fills, gradients and strokes all end in
 * paint, which blends over what is already there, so the order of calls decides what lies on top.
 * Once the painting is done, rgba8 converts the float pixels to bytes.
 */
#include "engine/ui/art/Raster.h"

#include <algorithm>

namespace engine::ui {

// Sizes below 1 become 1, so pixel() cannot divide by zero.
Raster::Raster(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, glm::vec4(0)) {}

void Raster::paint(const Shape& shape, float softness,
                   const std::function<glm::vec4(glm::vec2)>& color) {
  const float px = pixel();
  const float edge = px + softness;
  // Blocks whose centre is farther from the shape than their half diagonal (plus the edge) are
  // wholly outside it and skipped.
  constexpr int kBlock = 8;
  // A shape that overstates its distance at a block's centre would lose visible pixels here.
  const float reach = kBlock * px * 0.7072f + edge;
  for (int by = 0; by < height_; by += kBlock) {
    for (int bx = 0; bx < width_; bx += kBlock) {
      const glm::vec2 centre((bx + kBlock * 0.5f) * px, (by + kBlock * 0.5f) * px);
      if (shape(centre) > reach) continue;
      for (int y = by; y < std::min(by + kBlock, height_); ++y) {
        for (int x = bx; x < std::min(bx + kBlock, width_); ++x) {
          const glm::vec2 p((x + 0.5f) * px, (y + 0.5f) * px);
          // Coverage is 1 from half an edge inside the outline, 0.5 on it and 0 from half an edge
          // outside.
          const float coverage = std::clamp(0.5f - shape(p) / edge, 0.0f, 1.0f);
          if (coverage <= 0) continue;
          const glm::vec4 c = color(p);
          const float a = c.a * coverage;
          glm::vec4& dst = pixels_[y * width_ + x];
          // White at half coverage on a clear pixel gives 0.5 in all four channels.
          dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1 - a);
        }
      }
    }
  }
}

void Raster::fill(const Shape& shape, glm::vec4 color, float softness) {
  paint(shape, softness, [color](glm::vec2) { return color; });
}

void Raster::fillGradient(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
  // Equal y0 and y1 would divide by zero, so the span becomes 1.
  const float span = y1 - y0 != 0 ? y1 - y0 : 1;
  paint(shape, 0, [=](glm::vec2 p) {
    return glm::mix(bottom, top, std::clamp((p.y - y0) / span, 0.0f, 1.0f));
  });
}

void Raster::stroke(const Shape& shape, float width, glm::vec4 color) {
  const float half = width * 0.5f;
  // The lambda borrows shape by reference, which holds because fill finishes painting before it
  // returns.
  fill([&shape, half](glm::vec2 p) { return std::abs(shape(p)) - half; }, color);
}

std::vector<std::uint8_t> Raster::rgba8(Rows order) const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    const glm::vec4* row = &pixels_[(order == Rows::topFirst ? height_ - 1 - y : y) * width_];
    for (int x = 0; x < width_; ++x) {
      const glm::vec4 c = glm::clamp(row[x], 0.0f, 1.0f);
      for (int k = 0; k < 4; ++k)
        out[(static_cast<size_t>(y) * width_ + x) * 4 + k] =
            static_cast<std::uint8_t>(c[k] * 255.0f + 0.5f);
    }
  }
  return out;
}

}  // namespace engine::ui
