// A TrueType font read with stb_truetype: metrics for laying out text, and signed-distance glyph
// bitmaps for the text atlas. Metrics are per unit of font size (the em). A font file that cannot
// be read is logged and replaced by plain fixed metrics, so text still lays out (and draws empty).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine::ui {

class Font {
 public:
  // The UI's two faces, DejaVu Sans and DejaVu Sans Bold, loaded on first use.
  static const Font& regular();
  static const Font& bold();

  explicit Font(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return info_ != nullptr; }

  // Above and below the baseline (descent is negative), and the extra gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  float advance(char32_t codepoint) const;
  float kerning(char32_t left, char32_t right) const;

  // A glyph's distance field: 0..255 with 128 on the outline, `spread` pixels of distance either
  // side. The offset is from the pen on the baseline to the bitmap's top-left corner, y down,
  // in pixels at emPixels.
  struct GlyphField {
    glm::ivec2 size{0};
    glm::vec2 offset{0};
    std::vector<std::uint8_t> pixels;
  };
  GlyphField distanceField(char32_t codepoint, float emPixels, int spread) const;

 private:
  struct Info;
  int glyphIndex(char32_t codepoint) const;

  std::vector<unsigned char> data_;
  std::unique_ptr<Info> info_;
  float scale_ = 1;  // font units per em, inverted
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float lineGap_ = 0.05f;
  mutable std::unordered_map<char32_t, float> advances_;
};

}  // namespace engine::ui
