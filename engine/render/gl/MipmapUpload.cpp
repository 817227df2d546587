#include "engine/render/gl/MipmapUpload.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Levels 0 to 2 come band by band, from a band's own rows.
constexpr int kBandLevels = 3;
// Blank level-0 rows uploaded in one call: 128 kB for a 2048-pixel-wide texture.
constexpr int kBlankRows = 16;

int halved(int side) {
  return std::max(side / 2, 1);
}

int levelCount(int width, int height) {
  int levels = 1;
  for (; width > 1 || height > 1; width = halved(width), height = halved(height)) ++levels;
  return levels;
}

// Storage for the whole chain at once: given level by level, a driver may hold the first level
// alone and then copy it into a whole chain, both at once for a moment.
int makeStorage(int width, int height) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int levels = levelCount(width, height);
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
  return levels;
}

void uploadRows(int level, int top, int width, int rows, const std::uint8_t* rgba) {
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Every level below `level`, each made from the one above, starting from that level's pixels.
void uploadLevelsBelow(int level, int width, int height, const std::uint8_t* rgba) {
  std::vector<std::uint8_t> below;
  while (width > 1 || height > 1) {
    below = halveRgba(width, height, rgba);
    width = halved(width);
    height = halved(height);
    uploadRows(++level, 0, width, height, below.data());
    rgba = below.data();
  }
}

}  // namespace

std::vector<std::uint8_t> halveRgba(int width, int height, const std::uint8_t* rgba) {
  const int w = halved(width), h = halved(height);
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
  makeStorage(width, height);
  uploadRows(0, 0, width, height, rgba);
  uploadLevelsBelow(0, width, height, rgba);
}

BandedMipmapUpload::BandedMipmapUpload(int width, int height)
    : width_(width),
      height_(height),
      levels_(makeStorage(width, height)),
      level2_(static_cast<size_t>(halved(halved(width))) * halved(halved(height)) * 4, 0) {}

bool BandedMipmapUpload::band(int top, int rows, const std::uint8_t* rgba) {
  if (top % 4 != 0 || rows % 4 != 0 || rows <= 0 || top < end_ || top + rows > height_) {
    Log::error("Render: texture rows " + std::to_string(top) + " to " +
               std::to_string(top + rows - 1) +
               " refused: a band starts and ends on a multiple of 4 rows, below the last band and "
               "inside the texture; left blank");
    return false;
  }
  blankTo(top);
  const int width1 = halved(width_), width2 = halved(width1);
  uploadRows(0, top, width_, rows, rgba);
  const std::vector<std::uint8_t> level1 = halveRgba(width_, rows, rgba);
  uploadRows(1, top / 2, width1, rows / 2, level1.data());
  const std::vector<std::uint8_t> level2 = halveRgba(width1, rows / 2, level1.data());
  uploadRows(2, top / 4, width2, rows / 4, level2.data());
  std::copy(level2.begin(), level2.end(),
            level2_.begin() + static_cast<std::ptrdiff_t>(top / 4) * width2 * 4);
  end_ = top + rows;
  return true;
}

void BandedMipmapUpload::finish() {
  blankTo(height_);
  end_ = height_;
  if (levels_ > kBandLevels)
    uploadLevelsBelow(kBandLevels - 1, halved(halved(width_)), halved(halved(height_)),
                      level2_.data());
  level2_ = {};
  zeros_ = {};
}

void BandedMipmapUpload::blankTo(int top) {
  int width = width_, height = height_;
  for (int level = 0; level < std::min(levels_, kBandLevels); ++level) {
    // A band's rows start on a multiple of 4, so each level's rows are exact shifts; the bottom
    // of a level is its own height (a level is at least one row).
    const int from = end_ >> level, to = top == height_ ? height : top >> level;
    if (from < to && zeros_.empty()) zeros_.assign(static_cast<size_t>(width_) * kBlankRows * 4, 0);
    const int step = width_ * kBlankRows / width;
    for (int row = from; row < to; row += step)
      uploadRows(level, row, width, std::min(step, to - row), zeros_.data());
    width = halved(width);
    height = halved(height);
  }
}

}  // namespace engine
