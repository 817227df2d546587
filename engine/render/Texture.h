// An RGBA8 picture known by name, kept on the CPU side; the renderer uploads it on first use and
// again after each change. Procedural makers stand in for authored pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture {
 public:
  enum class Filter { bilinear, point };
  enum class Wrap { repeat, clamp };

  static constexpr int maxSize = 4096;

  // Sizes outside 1..maxSize are logged and clamped.
  Texture(std::string name, int width, int height, const glm::vec4& fill = glm::vec4(1));
  // Fills rgba (width x height, four bytes a pixel, zeroed) with the whole picture.
  using Painter = std::function<void(std::vector<uint8_t>& rgba)>;
  // Painted on the first read or write of its pixels, once, from any thread: a picture that is
  // never drawn (headless) costs nothing. It reads as if painted at once (version 1).
  Texture(std::string name, int width, int height, Painter painter);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Rows from the bottom up (row 0 is v = 0), four bytes a pixel.
  const std::vector<uint8_t>& pixels() const {
    paintOnce();
    return pixels_;
  }

  // Pixels outside the picture read as transparent black and are not written.
  glm::vec4 getPixel(int x, int y) const;
  void setPixel(int x, int y, const glm::vec4& color);
  // A buffer of the wrong size is logged and ignored.
  void setPixels(std::vector<uint8_t> rgba);

  Filter filter() const { return filter_; }
  void setFilter(Filter f);
  Wrap wrap() const { return wrap_; }
  void setWrap(Wrap w);

  // A process-wide identity and a counter of changes, for the drawing side's upload cache.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  static std::shared_ptr<Texture> solid(std::string name, const glm::vec4& color);
  static std::shared_ptr<Texture> checker(std::string name, int size, int cells, const glm::vec4& a,
                                          const glm::vec4& b);
  // Stripes across u (vertical bands), count of each colour.
  static std::shared_ptr<Texture> stripes(std::string name, int size, int count, const glm::vec4& a,
                                          const glm::vec4& b);
  // Smooth value noise between a and b; cells sets the grain, seed the pattern.
  static std::shared_ptr<Texture> noise(std::string name, int size, int cells, const glm::vec4& a,
                                        const glm::vec4& b, uint32_t seed);
  // From bottom (v = 0) to top (v = 1).
  static std::shared_ptr<Texture> gradient(std::string name, int size, const glm::vec4& bottom,
                                           const glm::vec4& top);
  // A round spot: centre colour fading to the edge colour at the rim; shadow blobs, particles.
  static std::shared_ptr<Texture> radial(std::string name, int size, const glm::vec4& centre,
                                         const glm::vec4& edge);

 private:
  void paintOnce() const;

  std::string name_;
  int width_;
  int height_;
  mutable std::vector<uint8_t> pixels_;
  mutable Painter painter_;
  mutable std::once_flag painted_;
  Filter filter_ = Filter::bilinear;
  Wrap wrap_ = Wrap::repeat;
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace engine
