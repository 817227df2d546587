// Styled characters placed in a rectangle: broken into lines (at spaces, or inside a word too
// long for a line), aligned, with a box for every stretch of a link on a line. Positions are in
// the text element's own units, the pen of each glyph on its line's baseline.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextAnchor.h"

namespace engine::ui {

class TextLayout {
 public:
  struct Settings {
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::upperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    Rect rect;
  };

  struct Glyph {
    char32_t codepoint;
    bool bold;
    glm::vec2 pen;
    float advance;
    bool hasColor;
    glm::vec4 color;
    int link;
  };

  struct Line {
    float baseline;
    float left;
    float width;
  };

  struct LinkBox {
    int link;
    Rect box;
  };

  static TextLayout build(const RichText& text, const Settings& settings);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<std::string>& links() const { return links_; }
  const std::vector<LinkBox>& linkBoxes() const { return linkBoxes_; }
  float fontSize() const { return fontSize_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }

  // The link under a point, -1 for none.
  int linkAt(glm::vec2 local) const;
  // The pen position before character `index` (index == size: after the last one).
  glm::vec2 caretPosition(int index) const;

 private:
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  std::vector<std::string> links_;
  std::vector<LinkBox> linkBoxes_;
  float fontSize_ = 0;
  float ascent_ = 0;   // in units, above the baseline
  float descent_ = 0;  // in units, below the baseline (negative)
  Settings settings_;
};

}  // namespace engine::ui
