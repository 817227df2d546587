/*
 * Keeps the fill amount in range and fits size and drawn rectangle to the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine::ui {

void Image::setSprite(std::string_view name) {
  sprite_ = Sprites::get(name);
}

void Image::setFillAmount(float amount) {
  // std::clamp would let NaN through, so anything not finite becomes 0.
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::setNativeSize() {
  if (!sprite_) return;
  if (RectTransform* r = rectTransform()) {
    r->setSizeWithCurrentAnchors(RectTransform::Axis::horizontal, float(sprite_->size.x));
    r->setSizeWithCurrentAnchors(RectTransform::Axis::vertical, float(sprite_->size.y));
  }
}

Rect Image::drawRect() const {
  const RectTransform* r = rectTransform();
  if (!r) return {};
  Rect rect = r->rect();
  if (!preserveAspect_ || !sprite_ || rect.size.x <= 0 || rect.size.y <= 0) return rect;
  const float want = sprite_->aspect();
  const glm::vec2 old = rect.size;
  // A 200x100 rectangle with an aspect of 1 is too wide: it shrinks to 100x100, and min then moves
  // right by 50 to keep it centred.
  if (old.x / old.y > want) {
    rect.size.x = old.y * want;
  } else {
    rect.size.y = old.x / want;
  }
  rect.min += (old - rect.size) * 0.5f;
  return rect;
}

}  // namespace engine::ui
