// A UI text: a string in a font size, colour and alignment inside the element's rectangle,
// wrapped at its width. With rich text on (the default) it reads <b>, <color=...> and
// <link="id"> markup; links can be found under a pointer.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextAnchor.h"
#include "engine/ui/text/TextLayout.h"

namespace engine::ui {

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size > 0 ? size : 1; }
  bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool richText() const { return richText_; }
  void setRichText(bool rich) { richText_ = rich; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap) { wrap_ = wrap; }

  // The current layout, rebuilt when the text, its style or the rectangle has changed.
  const TextLayout& layout() const;

  // The identifier of the link under a window pixel (bottom-left origin), "" for none.
  std::string findLinkAt(glm::vec2 screenPixel) const;
  // The same for a world (canvas) point.
  std::string findLinkAtWorld(glm::vec2 world) const;

 private:
  struct Key {
    std::string text;
    float fontSize;
    bool bold, richText, wrap;
    TextAnchor alignment;
    float lineSpacing;
    Rect rect;
    friend bool operator==(const Key&, const Key&) = default;
  };
  Key key() const;

  std::string text_;
  float fontSize_ = 36;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::upperLeft;
  bool richText_ = true;
  float lineSpacing_ = 1;
  bool wrap_ = true;
  mutable Key laidOut_{};
  mutable bool haveLayout_ = false;
  mutable TextLayout layout_;
};

}  // namespace engine::ui
