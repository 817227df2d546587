/*
 * Turns quads and triangles into a flat list of vertices, three to a triangle, in the order they
 * are added.
 */
#include "engine/ui/draw/UiBatch.h"

#include <algorithm>

namespace engine::ui {

void UiBatch::pack(const glm::vec4& color, std::uint8_t (&out)[4]) {
  const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f);
  const glm::vec4 premultiplied(glm::vec3(c) * c.a, c.a);
  // Adding 0.5 rounds to the nearest byte: white at alpha 0.5 is stored as 128 in all four
  // channels.
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(premultiplied[k] * 255.0f + 0.5f);
}

void UiBatch::vertex(glm::vec2 p, glm::vec2 uv, const std::uint8_t (&c)[4], Source source) {
  vertices_.push_back({p, uv, {c[0], c[1], c[2], c[3]}, static_cast<float>(source)});
}

void UiBatch::quad(const glm::vec2 (&k)[4], glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& color,
                   Source source) {
  std::uint8_t c[4];
  pack(color, c);
  // Follows the corner order: bottom-left, top-left, top-right, bottom-right. The two triangles
  // share the diagonal from 0 to 2.
  const glm::vec2 uvs[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) vertex(k[i], uvs[i], c, source);
}

void UiBatch::triangle(const glm::vec2 (&points)[3], const glm::vec2 (&uvs)[3],
                       const glm::vec4& color, Source source) {
  std::uint8_t c[4];
  pack(color, c);
  for (int i = 0; i < 3; ++i) vertex(points[i], uvs[i], c, source);
}

}  // namespace engine::ui
