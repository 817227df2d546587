// A picture in memory, four bytes (RGBA) a pixel, rows from the top down as image files store
// them: what a screenshot reads back, ready to be written as a PNG file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; outside reads as transparent black.
  glm::u8vec4 pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Writes the image as a PNG file; false, with an error line, when it is empty or cannot be written.
bool writePng(const std::filesystem::path& path, const Image& image);

}  // namespace engine
