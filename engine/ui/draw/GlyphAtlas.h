// The distance fields of the glyphs texts have used, in one single-channel texture, added as
// they are first needed. Needs a current OpenGL ES 3 context.
#pragma once

#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/ui/draw/ShelfPacker.h"

namespace engine::ui {

class GlyphAtlas {
 public:
  // Glyph fields are made at this many pixels to the em and scaled to any size.
  static constexpr float emPixels = 48;
  static constexpr int spread = 6;

  struct Glyph {
    glm::vec4 uv;      // left, top, right, bottom
    glm::vec2 size;    // pixels at emPixels
    glm::vec2 offset;  // pen to top-left corner, pixels at emPixels, y down
    bool empty;        // nothing to draw (a space)
  };

  GlyphAtlas();
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  GLuint texture() const { return texture_; }
  // nullptr when the atlas is full.
  const Glyph* get(char32_t codepoint, bool bold);

 private:
  static constexpr int kSize = 2048;

  GLuint texture_ = 0;
  ShelfPacker packer_;
  std::unordered_map<char32_t, Glyph> regular_;
  std::unordered_map<char32_t, Glyph> bold_;
  bool reportedFull_ = false;
};

}  // namespace engine::ui
