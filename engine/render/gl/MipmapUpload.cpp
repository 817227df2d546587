#include "engine/render/gl/MipmapUpload.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

std::vector<std::uint8_t> halveRgba(int width, int height, const std::uint8_t* rgba) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4);
  auto at = [&](int x, int y, int k) {
    return int{
        rgba[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 +
             k]};
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) {
        const int sum = at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                        at(2 * x + 1, 2 * y + 1, k);
        out[(static_cast<size_t>(y) * w + x) * 4 + k] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

void uploadMipmapped(int width, int height, const std::uint8_t* rgba) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // All levels at once: given one by one, a driver may hold the first level alone and then copy
  // it into a whole chain, both at once for a moment.
  int levels = 1;
  for (int w = width, h = height; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1))
    ++levels;
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  std::vector<std::uint8_t> level;
  const std::uint8_t* above = rgba;
  for (int l = 1; width > 1 || height > 1; ++l) {
    level = halveRgba(width, height, above);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    above = level.data();
  }
}

}  // namespace engine
