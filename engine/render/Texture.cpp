/*
 * Stores pixels, paints deferred pictures on demand and generates procedural ones. Pixel access
 * goes through paintOnce() first, so a deferred painter has run before its buffer is read or
 * changed. Accepted writes and filter or wrap settings raise version_, while deferred painting
 * leaves it alone. Most makers give paint() a colour function of u and v; it fills a buffer and
 * hands it to setPixels().
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint64_t nextTextureId() {
  // Atomic, so textures made on different threads get different ids; 0 is not handed out at the
  // start.
  static std::atomic<uint64_t> next{1};
  return next++;
}

int clampSize(int size, const std::string& name) {
  if (size >= 1 && size <= Texture::maxSize) return size;
  Log::warning("Texture " + name + ": size " + std::to_string(size) + " clamped to 1.." +
               std::to_string(Texture::maxSize));
  return std::clamp(size, 1, Texture::maxSize);
}

uint8_t toByte(float v) {
  // Clamping comes first so the cast cannot wrap. 0.5 becomes 127.5 and rounds to 128, which
  // getPixel() reads back as about 0.502.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Integer hash to [0, 1) for the lattice of the value noise.
float lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // The low 24 bits fit a float exactly, and the divisor is one more than their largest value, so
  // the result stays below 1.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

template <class F>
std::shared_ptr<Texture> paint(std::string name, int size, F colorAt) {
  auto t = std::make_shared<Texture>(std::move(name), size, size);
  // The constructor may have clamped the size, so the loops use the real width.
  const int n = t->width();
  std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples pixel centres: with n = 4, u takes 0.125, 0.375, 0.625 and 0.875, so it does not
      // reach 0 or 1.
      const glm::vec4 c = colorAt((x + 0.5f) / n, (y + 0.5f) / n);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * n + x) * 4];
      for (int i = 0; i < 4; ++i) p[i] = toByte(c[i]);
    }
  t->setPixels(std::move(rgba));
  return t;
}

}  // namespace

// name_ is declared before width_ and height_ and so is ready when clampSize() logs it; the member
// order matters here.
Texture::Texture(std::string name, int width, int height, const glm::vec4& fill)
    : name_(std::move(name)),
      width_(clampSize(width, name_)),
      height_(clampSize(height, name_)),
      id_(nextTextureId()) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  const uint8_t c[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = c[i % 4];
}

Texture::Texture(std::string name, int width, int height, Painter painter)
    : name_(std::move(name)),
      width_(clampSize(width, name_)),
      height_(clampSize(height, name_)),
      painter_(std::move(painter)),
      id_(nextTextureId()),
      version_(1) {}

void Texture::paintOnce() const {
  // Other threads wait here until the picture is done. If the painter throws, the next caller
  // tries again with a new buffer. The painter must not access this texture's pixels, as that
  // would enter the same flag again.
  std::call_once(painted_, [this] {
    if (!painter_) return;
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    std::vector<uint8_t> rgba(size);
    painter_(rgba);
    // Frees whatever the painter captured, since it will not run again.
    painter_ = nullptr;
    if (rgba.size() == size) {
      pixels_ = std::move(rgba);
    } else {
      Log::error("Texture " + name_ + ": painted " + std::to_string(rgba.size()) + " bytes, " +
                 std::to_string(size) + " expected; left blank");
      pixels_.assign(size, 0);
    }
  });
}

glm::vec4 Texture::getPixel(int x, int y) const {
  // Tested before painting, so a read outside the picture does not set off the painter.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0);
  paintOnce();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::setPixel(int x, int y, const glm::vec4& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Painting later would overwrite this pixel.
  paintOnce();
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  for (int i = 0; i < 4; ++i) p[i] = toByte(color[i]);
  ++version_;
}

void Texture::setPixels(std::vector<uint8_t> rgba) {
  // Until a deferred picture is painted pixels_ is empty, and the size check below would refuse a
  // correct buffer.
  paintOnce();
  if (rgba.size() != pixels_.size()) {
    Log::error("Texture " + name_ + ": " + std::to_string(rgba.size()) + " bytes given, " +
               std::to_string(pixels_.size()) + " expected; pixels kept");
    return;
  }
  pixels_ = std::move(rgba);
  ++version_;
}

void Texture::setFilter(Filter f) {
  filter_ = f;
  ++version_;
}

void Texture::setWrap(Wrap w) {
  wrap_ = w;
  ++version_;
}

std::shared_ptr<Texture> Texture::solid(std::string name, const glm::vec4& color) {
  return std::make_shared<Texture>(std::move(name), 1, 1, color);
}

std::shared_ptr<Texture> Texture::checker(std::string name, int size, int cells, const glm::vec4& a,
                                          const glm::vec4& b) {
  cells = std::max(cells, 1);
  auto t = paint(std::move(name), size, [&](float u, float v) {
    // With 4 cells, u = 0.3 and v = 0.1 give cu = 1 and cv = 0, an odd sum, hence b. The bottom
    // left cell is a.
    const int cu = static_cast<int>(u * cells), cv = static_cast<int>(v * cells);
    return (cu + cv) % 2 == 0 ? a : b;
  });
  t->setFilter(Filter::point);
  return t;
}

std::shared_ptr<Texture> Texture::stripes(std::string name, int size, int count, const glm::vec4& a,
                                          const glm::vec4& b) {
  count = std::max(count, 1);
  return paint(std::move(name), size,
               [&](float u, float) { return static_cast<int>(u * count * 2) % 2 == 0 ? a : b; });
}

std::shared_ptr<Texture> Texture::noise(std::string name, int size, int cells, const glm::vec4& a,
                                        const glm::vec4& b, uint32_t seed) {
  cells = std::max(cells, 1);
  return paint(std::move(name), size, [&](float u, float v) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // Easing the fractions flattens the slope at lattice points and hides the cell borders. With 4
    // cells, u = 0.9 gives x0 = 3 and a fraction of 0.6, eased to 0.648, and the right neighbour 4
    // wraps to 0.
    const float fx = glm::smoothstep(0.0f, 1.0f, x - x0), fy = glm::smoothstep(0.0f, 1.0f, y - y0);
    // The lattice wraps at cells so the picture tiles.
    const auto at = [&](int i, int j) { return lattice(i % cells, j % cells, seed); };
    const float n = glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                             glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
    return glm::mix(a, b, n);
  });
}

std::shared_ptr<Texture> Texture::gradient(std::string name, int size, const glm::vec4& bottom,
                                           const glm::vec4& top) {
  // The end rows lie half a pixel inside, so at size 4 the bottom row is already an eighth of the
  // way to top.
  return paint(std::move(name), size, [&](float, float v) { return glm::mix(bottom, top, v); });
}

std::shared_ptr<Texture> Texture::radial(std::string name, int size, const glm::vec4& centre,
                                         const glm::vec4& edge) {
  auto t = paint(std::move(name), size, [&](float u, float v) {
    // Doubling makes r reach 1 at the middle of each side; the corners lie further out and are
    // held at the edge colour.
    const float r = std::min(1.0f, 2.0f * glm::length(glm::vec2(u, v) - 0.5f));
    return glm::mix(centre, edge, glm::smoothstep(0.0f, 1.0f, r));
  });
  // Repeating would let filtering at the border mix in the opposite side.
  t->setWrap(Wrap::clamp);
  return t;
}

}  // namespace engine
