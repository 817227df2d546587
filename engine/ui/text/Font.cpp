/*
 * Loads a TrueType file whole into memory and answers metric and glyph queries through
 * stb_truetype, which keeps pointing into data_ for as long as info_ is used. A failed load leaves
 * info_ null; advance, kerning and distanceField test for that before they reach glyphIndex, which
 * does not.
 */
#include "engine/ui/text/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kFallbackAdvance = 0.55f;

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

const Font& Font::regular() {
  static const Font font(kRegularFile);
  return font;
}

const Font& Font::bold() {
  static const Font font(kBoldFile);
  return font;
}

Font::Font(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), {});
  auto info = std::make_unique<Info>();
  // An empty buffer, as after a failed open, gets -1 so that stb never reads from it.
  const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data_.data(), offset)) {
    Log::error("UI: cannot read the font " + file.string() + "; texts will not show");
    data_.clear();
    return;
  }
  info_ = std::move(info);
  // The size of one font unit in ems: at 2048 units per em, an advance of 1024 becomes 0.5.
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = descent * scale_;
  lineGap_ = gap * scale_;
}

Font::~Font() = default;

int Font::glyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
}

float Font::advance(char32_t codepoint) const {
  if (!info_) return kFallbackAdvance;
  // Kept per code point, so stb is asked only once for each.
  auto it = advances_.find(codepoint);
  if (it != advances_.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyphIndex(codepoint), &advance, &bearing);
  const float a = advance * scale_;
  advances_.emplace(codepoint, a);
  return a;
}

float Font::kerning(char32_t left, char32_t right) const {
  if (!info_) return 0;
  return stbtt_GetGlyphKernAdvance(&info_->font, glyphIndex(left), glyphIndex(right)) * scale_;
}

Font::GlyphField Font::distanceField(char32_t codepoint, float emPixels, int spread) const {
  GlyphField field;
  if (!info_) return field;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, emPixels);
  int w = 0, h = 0, x = 0, y = 0;
  // The value falls by 128 / spread per pixel outwards: with a spread of 8 that is 16, so 4 pixels
  // outside the outline stores 64 and 8 pixels stores 0.
  unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale, glyphIndex(codepoint), spread, 128,
                                         128.0f / spread, &w, &h, &x, &y);
  // stb returns null for a glyph with no outline, such as a space; the field then stays empty.
  if (!sdf) return field;
  field.size = {w, h};
  field.offset = {float(x), float(y)};
  field.pixels.assign(sdf, sdf + w * h);
  stbtt_FreeSDF(sdf, nullptr);
  return field;
}

}  // namespace engine::ui
