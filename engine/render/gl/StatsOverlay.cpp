/*
 * Turns text into coloured triangles in pixel coordinates and draws them in one call. Every draw
 * lays the text out with stb_easy_font and rebuilds the vertex list, the panel first so that the
 * glyphs land on top of it. GL objects are made on the first draw, which needs a current context,
 * as does destruction afterwards. Blend and depth state are used as the caller left them.
 */
#include "engine/render/gl/StatsOverlay.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/render/gl/Shaders.h"

namespace engine {

StatsOverlay::~StatsOverlay() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

void StatsOverlay::addRect(float x0, float y0, float x1, float y1, const float (&c)[4]) {
  const Vertex a{x0, y0, c[0], c[1], c[2], c[3]}, b{x1, y0, c[0], c[1], c[2], c[3]},
      d{x1, y1, c[0], c[1], c[2], c[3]}, e{x0, y1, c[0], c[1], c[2], c[3]};
  // Two triangles sharing the diagonal from a to d, both with the same winding.
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void StatsOverlay::draw(const std::string& text, int width, int height) {
  if (!vao_) {
    // A failed build leaves vao_ at 0, so the next draw tries again.
    if (!program_.build("overlay", shaders::flatVertex, shaders::flatFragment)) return;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers vbo_ with these pointers, so refilling that buffer later needs no
    // new setup.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
  }
  if (!program_.ready()) return;

  // The font is 7 pixels high at scale 1; grow it with the screen so it stays readable.
  const float scale = std::max(1.0f, std::round(static_cast<float>(height) / 480.0f));
  std::string copy = text;
  const float margin = 6;
  const float textW = static_cast<float>(stb_easy_font_width(copy.data()));
  const float textH = static_cast<float>(stb_easy_font_height(copy.data()));
  // Room for 65536 / 64 = 1024 quads; stb stops writing when the buffer is full, so longer text is
  // cut off.
  glyphs_.resize(64 * 1024);
  const int count = stb_easy_font_print(0, 0, copy.data(), nullptr, glyphs_.data(),
                                        static_cast<int>(glyphs_.size()));

  vertices_.clear();
  const float panel[4] = {0, 0, 0, 0.6f};
  // At height 1080 the scale is round(2.25) = 2, so a text of 100 by 12 gets a panel of 224 by 48
  // pixels.
  addRect(0, 0, (textW + 2 * margin) * scale, (textH + 2 * margin) * scale, panel);
  const float ink[4] = {1, 1, 0.6f, 1};
  for (int q = 0; q < count; ++q) {
    const float* v = reinterpret_cast<const float*>(glyphs_.data() + q * 4 * 16);
    // Corners 0 and 2 of each quad are opposite; each vertex is 16 bytes (x, y, z, colour).
    const float x0 = (v[0] + margin) * scale, y0 = (v[1] + margin) * scale;
    const float x1 = (v[8] + margin) * scale, y1 = (v[9] + margin) * scale;
    addRect(x0, y0, x1, y1, ink);
  }

  glUseProgram(program_.id());
  glUniform2f(program_.uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
}

}  // namespace engine
