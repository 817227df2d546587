// The triangles of one UI frame, in window pixels, ready for one draw call: textured, coloured
// (premultiplied) triangles that sample either the sprite atlas or the glyph atlas.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class UiBatch {
 public:
  enum class Source : std::uint8_t { sprites, glyphs };

  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    std::uint8_t color[4];
    float source;
  };

  void clear() { vertices_.clear(); }
  const std::vector<Vertex>& vertices() const { return vertices_; }

  // A quad from its four corners (bottom-left, top-left, top-right, bottom-right) and the texture
  // coordinates of the bottom-left and top-right corners.
  void quad(const glm::vec2 (&corners)[4], glm::vec2 uvBottomLeft, glm::vec2 uvTopRight,
            const glm::vec4& color, Source source);
  void triangle(const glm::vec2 (&points)[3], const glm::vec2 (&uvs)[3], const glm::vec4& color,
                Source source);

 private:
  void vertex(glm::vec2 p, glm::vec2 uv, const std::uint8_t (&c)[4], Source source);
  static void pack(const glm::vec4& color, std::uint8_t (&out)[4]);

  std::vector<Vertex> vertices_;
};

}  // namespace engine::ui
