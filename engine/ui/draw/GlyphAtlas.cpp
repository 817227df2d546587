/*
 * Keeps the distance fields of glyphs in one GL texture and fills it on demand. get() looks in the
 * asked-for face's map first; on a miss it has the font make the field, asks the packer for a
 * place, uploads the pixels and stores the record. When the packer has no room, grow() puts a
 * larger texture in place, so the texture, size_, the packer and the stored coordinates have to
 * change together.
 */
#include "engine/ui/draw/GlyphAtlas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/text/Font.h"

namespace engine::ui {

GlyphAtlas::GlyphAtlas() : texture_(makeTexture(startSize)), packer_(startSize, 1) {}

GLuint GlyphAtlas::makeTexture(int size) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Zeros mean "far outside" to the distance field, so linear filtering at a glyph's edge blends
  // with empty gaps rather than undefined texels.
  const std::vector<unsigned char> zeros(static_cast<size_t>(size) * size, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return texture;
}

// Copies the old texture into the top-left corner of one with doubled sides, through a
// framebuffer read on the GPU, and halves every glyph's texture coordinates. The caller's read
// framebuffer is put back; its draw framebuffer is never touched.
void GlyphAtlas::grow() {
  const int old = size_;
  size_ = std::min(size_ * 2, maxSize);
  const GLuint bigger = makeTexture(size_);
  GLint readFramebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  GLuint copy = 0;
  glGenFramebuffers(1, &copy);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, copy);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  // The source is the old texture on the read framebuffer; the destination is the texture bound to
  // GL_TEXTURE_2D, which makeTexture() left as the bigger one.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, old, old);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
  glDeleteFramebuffers(1, &copy);
  glDeleteTextures(1, &texture_);
  texture_ = bigger;
  packer_.grow(size_, size_);
  // Pixels stay where they are while the side changes: from 1024 to 2048 k is 0.5, and an edge at
  // pixel 256 goes from 0.25 to 0.125.
  const float k = float(old) / float(size_);
  for (auto* table : {&regular_, &bold_})
    for (auto& [codepoint, glyph] : *table) glyph.uv *= k;
  ++generation_;
  Log::info("UI: the glyph atlas grew to " + std::to_string(size_) + " pixels a side");
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

const GlyphAtlas::Glyph* GlyphAtlas::get(char32_t codepoint, bool bold) {
  auto& table = bold ? bold_ : regular_;
  auto it = table.find(codepoint);
  if (it != table.end()) return &it->second;

  const Font& font = bold ? Font::bold() : Font::regular();
  const Font::GlyphField field = font.distanceField(codepoint, emPixels, spread);
  Glyph glyph{{0, 0, 0, 0}, glm::vec2(field.size), field.offset, field.pixels.empty()};
  if (!glyph.empty) {
    auto at = packer_.place(field.size.x, field.size.y);
    if (!at && size_ < maxSize) {
      grow();
      at = packer_.place(field.size.x, field.size.y);
    }
    if (!at) {
      if (!reportedFull_) Log::warning("UI: the glyph atlas is full; new characters stay blank");
      reportedFull_ = true;
      // Nothing is stored for the failure, so a later get() makes the field again and retries.
      return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Field rows are tightly packed bytes; the usual alignment of 4 would skew widths that are not
    // multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at->x, at->y, field.size.x, field.size.y, GL_RED,
                    GL_UNSIGNED_BYTE, field.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const glm::vec2 lo = glm::vec2(*at) / float(size_);
    const glm::vec2 hi = glm::vec2(*at + field.size) / float(size_);
    glyph.uv = {lo.x, lo.y, hi.x, hi.y};
  }
  // Map elements keep their address through later insertions, and grow() updates uv in place.
  return &table.emplace(codepoint, glyph).first->second;
}

}  // namespace engine::ui
