/*
 * Caches one laid-out text beside a key of the inputs it was built from. Setters just store
 * values; layout() compares keys when asked and rebuilds on a difference, so several changes in a
 * row cost one layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

Text::Key Text::key() const {
  // Without a RectTransform the text is laid out in a default Rect.
  const RectTransform* r = rectTransform();
  return {text_, fontSize_,  bold_,        richText_,
          wrap_, alignment_, lineSpacing_, r ? r->rect() : Rect{}};
}

const TextLayout& Text::layout() const {
  Key now = key();
  if (haveLayout_ && now == laidOut_) return layout_;
  TextLayout::Settings settings;
  settings.fontSize = fontSize_;
  settings.alignment = alignment_;
  settings.lineSpacing = lineSpacing_;
  settings.wrap = wrap_;
  // Taken from the key, so the layout and the key stored with it agree.
  settings.rect = now.rect;
  layout_ = TextLayout::build(RichText::parse(text_, richText_, bold_), settings);
  laidOut_ = std::move(now);
  haveLayout_ = true;
  return layout_;
}

std::string Text::findLinkAt(glm::vec2 screenPixel) const {
  const RectTransform* r = rectTransform();
  glm::vec2 local;
  if (!r || !r->screenToLocal(screenPixel, local)) return {};
  const TextLayout& l = layout();
  const int link = l.linkAt(local);
  // A negative index means no link at that point.
  return link < 0 ? std::string() : l.links()[link];
}

std::string Text::findLinkAtWorld(glm::vec2 world) const {
  const RectTransform* r = rectTransform();
  glm::vec2 local;
  if (!r || !r->worldToLocal(world, local)) return {};
  const TextLayout& l = layout();
  const int link = l.linkAt(local);
  return link < 0 ? std::string() : l.links()[link];
}

}  // namespace engine::ui
