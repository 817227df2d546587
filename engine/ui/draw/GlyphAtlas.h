// The distance fields of the glyphs texts have used, in one single-channel texture, added as
// they are first needed. Needs a current OpenGL ES 3 context.
//
// The texture starts at a size that holds every printable ASCII glyph in both faces and doubles
// its sides, once, when a text brings more (an accented name, another script). Growing moves
// every glyph's texture coordinates: a caller that made quads before a get() that grew must make
// them again (see generation()).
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
  int size() const { return size_; }
  // Counts the times the texture grew: quads made under an older generation are stale.
  int generation() const { return generation_; }
  // nullptr when the atlas is full.
  const Glyph* get(char32_t codepoint, bool bold);

  static constexpr int startSize = 1024;
  static constexpr int maxSize = 2048;

 private:
  // A texture of the given side, zeroed, bound.
  static GLuint makeTexture(int size);
  void grow();

  GLuint texture_ = 0;
  int size_ = startSize;
  int generation_ = 0;
  ShelfPacker packer_;
  std::unordered_map<char32_t, Glyph> regular_;
  std::unordered_map<char32_t, Glyph> bold_;
  bool reportedFull_ = false;
};

}  // namespace engine::ui
