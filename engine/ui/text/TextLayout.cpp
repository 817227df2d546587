/*
 * Places styled characters in a rectangle in four passes: measure the advances, split into lines,
 * position the lines and their glyphs, then merge linked glyphs into boxes. The glyphs keep the
 * order and count of the input characters, newlines and trailing spaces included, so caretPosition
 * can use a character index directly. y grows upwards, so the first baseline is the reference and
 * later lines subtract from it.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>

#include "engine/ui/text/Font.h"

namespace engine::ui {
namespace {

const Font& fontOf(bool bold) {
  return bold ? Font::bold() : Font::regular();
}

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Horizontal alignment: 0 left, 1 centre, 2 right; vertical: 0 upper, 1 middle, 2 lower.
int column(TextAnchor a) {
  // Relies on the order of TextAnchor: lowerCenter is 7, giving column 1 here and row 2 below.
  return static_cast<int>(a) % 3;
}
int row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}

}  // namespace

TextLayout TextLayout::build(const RichText& text, const Settings& s) {
  TextLayout out;
  out.settings_ = s;
  out.links_ = text.links;
  out.fontSize_ = s.fontSize;
  const Font& regular = Font::regular();
  out.ascent_ = regular.ascent() * s.fontSize;
  out.descent_ = regular.descent() * s.fontSize;
  const float lineAdvance = regular.lineHeight() * s.fontSize * s.lineSpacing;
  const float maxWidth = s.rect.size.x;

  const std::vector<StyledChar>& chars = text.chars;
  std::vector<float> advance(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    advance[i] = c.codepoint == U'\n' ? 0 : fontOf(c.bold).advance(c.codepoint) * s.fontSize;
    // Kerning goes into the previous glyph's advance, so pens and line widths include it; it needs
    // both characters in the same face.
    if (i > 0 && chars[i - 1].bold == c.bold && chars[i - 1].codepoint != U'\n')
      advance[i - 1] += fontOf(c.bold).kerning(chars[i - 1].codepoint, c.codepoint) * s.fontSize;
  }

  // Lines as half-open ranges of character indices.
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t start = 0;
  float x = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].codepoint == U'\n') {
      ranges.emplace_back(start, i + 1);
      start = i + 1;
      x = 0;
      continue;
    }
    // Spaces may hang over the edge without causing a break. i > start keeps at least one
    // character on a line, however narrow the rectangle.
    if (s.wrap && maxWidth > 0 && i > start && !isSpace(chars[i].codepoint) &&
        x + advance[i] > maxWidth + 1e-3f) {
      // Breaks after the last space, or right here if the line has none. With advances of 10 and a
      // width of 40, "ab cd" overflows at d: the line ends at 3 and c opens the next with x = 10.
      size_t breakAt = i;
      for (size_t k = i; k > start; --k) {
        if (isSpace(chars[k - 1].codepoint)) {
          breakAt = k;
          break;
        }
      }
      ranges.emplace_back(start, breakAt);
      start = breakAt;
      x = 0;
      for (size_t k = start; k < i; ++k) x += advance[k];
    }
    x += advance[i];
  }
  // Added even when empty, so a text without characters, or one ending in a newline, has a last
  // line for the caret.
  ranges.emplace_back(start, chars.size());

  const int lineCount = static_cast<int>(ranges.size());
  // With ascent 8, descent -2, line advance 11 and three lines this is 32; lower alignment then
  // puts the baselines 24, 13 and 2 above the bottom, and the last descent touches it.
  const float blockHeight = out.ascent_ - out.descent_ + (lineCount - 1) * lineAdvance;
  float firstBaseline = 0;
  switch (row(s.alignment)) {
    case 0:
      firstBaseline = s.rect.max().y - out.ascent_;
      break;
    case 1:
      firstBaseline = s.rect.center().y + blockHeight * 0.5f - out.ascent_;
      break;
    default:
      firstBaseline = s.rect.min.y + blockHeight - out.ascent_;
      break;
  }

  for (int l = 0; l < lineCount; ++l) {
    const auto [from, to] = ranges[l];
    // Trailing spaces and the newline are left out of the width, so they do not shift centred or
    // right-aligned lines.
    size_t visibleEnd = to;
    while (visibleEnd > from &&
           (isSpace(chars[visibleEnd - 1].codepoint) || chars[visibleEnd - 1].codepoint == U'\n'))
      --visibleEnd;
    float width = 0;
    for (size_t k = from; k < visibleEnd; ++k) width += advance[k];
    float left = s.rect.min.x;
    if (column(s.alignment) == 1) left = s.rect.center().x - width * 0.5f;
    if (column(s.alignment) == 2) left = s.rect.max().x - width;
    const float baseline = firstBaseline - l * lineAdvance;
    out.lines_.push_back({baseline, left, width});
    float pen = left;
    for (size_t k = from; k < to; ++k) {
      const StyledChar& c = chars[k];
      out.glyphs_.push_back(
          {c.codepoint, c.bold, {pen, baseline}, advance[k], c.hasColor, c.color, c.link});
      pen += advance[k];
    }
  }

  for (size_t i = 0; i < out.glyphs_.size(); ++i) {
    const Glyph& g = out.glyphs_[i];
    if (g.link < 0 || g.codepoint == U'\n') continue;
    const glm::vec2 lo(g.pen.x, g.pen.y + out.descent_);
    const glm::vec2 hi(g.pen.x + g.advance, g.pen.y + out.ascent_);
    LinkBox* last = out.linkBoxes_.empty() ? nullptr : &out.linkBoxes_.back();
    const bool continues = last && i > 0 && last->link == g.link &&
                           out.glyphs_[i - 1].link == g.link && out.glyphs_[i - 1].pen.y == g.pen.y;
    // A box grows only from the preceding glyph of the same link and line; exact comparison works
    // because a line's glyphs share one baseline value.
    if (continues) {
      last->box.size.x = hi.x - last->box.min.x;
    } else {
      out.linkBoxes_.push_back({g.link, {lo, hi - lo}});
    }
  }
  return out;
}

int TextLayout::linkAt(glm::vec2 local) const {
  for (const LinkBox& b : linkBoxes_)
    if (b.box.contains(local)) return b.link;
  return -1;
}

glm::vec2 TextLayout::caretPosition(int index) const {
  if (glyphs_.empty()) {
    const Line& line = lines_.front();
    return {line.left, line.baseline};
  }
  const int n = static_cast<int>(glyphs_.size());
  if (index < n) return glyphs_[std::max(index, 0)].pen;
  const Glyph& last = glyphs_.back();
  // After a final newline the caret belongs on the empty last line, not beside the newline glyph.
  if (last.codepoint == U'\n' && lines_.size() > 1) {
    const Line& line = lines_.back();
    return {line.left, line.baseline};
  }
  return {last.pen.x + last.advance, last.pen.y};
}

}  // namespace engine::ui
