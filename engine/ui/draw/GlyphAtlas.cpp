#include "engine/ui/draw/GlyphAtlas.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/text/Font.h"

namespace engine::ui {

GlyphAtlas::GlyphAtlas() : packer_(kSize, 1) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const std::vector<unsigned char> zeros(static_cast<size_t>(kSize) * kSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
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
    const auto at = packer_.place(field.size.x, field.size.y);
    if (!at) {
      if (!reportedFull_) Log::warning("UI: the glyph atlas is full; new characters stay blank");
      reportedFull_ = true;
      return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at->x, at->y, field.size.x, field.size.y, GL_RED,
                    GL_UNSIGNED_BYTE, field.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const glm::vec2 lo = glm::vec2(*at) / float(kSize);
    const glm::vec2 hi = glm::vec2(*at + field.size) / float(kSize);
    glyph.uv = {lo.x, lo.y, hi.x, hi.y};
  }
  return &table.emplace(codepoint, glyph).first->second;
}

}  // namespace engine::ui
