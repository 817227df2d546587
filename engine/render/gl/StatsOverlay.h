// The frame-rate overlay: a few lines of text on a dark panel in the top left corner, drawn with
// a built-in bitmap font after everything else.
#pragma once

#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class StatsOverlay {
 public:
  StatsOverlay() = default;
  ~StatsOverlay();
  StatsOverlay(const StatsOverlay&) = delete;
  StatsOverlay& operator=(const StatsOverlay&) = delete;

  // Draws text (lines split by '\n') over a framebuffer of width x height pixels.
  void draw(const std::string& text, int width, int height);

 private:
  struct Vertex {
    float x, y;
    float r, g, b, a;
  };
  void addRect(float x0, float y0, float x1, float y1, const float (&rgba)[4]);

  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<char> glyphs_;  // the font's quads, 16 bytes a corner
};

}  // namespace engine
