/*
 * Keeps a number within a range and draws it by moving anchors or an image's fill amount. Changes
 * of value, limits or rounding meet in set(), which clamps, stores, redraws and then notifies, in
 * that order. A press or drag becomes a 0..1 position along the area and takes the same route
 * through setNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

float Slider::clampValue(float v) const {
  // NaN would pass through std::clamp unchanged, so non-finite input becomes the minimum first.
  if (!std::isfinite(v)) v = min_;
  // std::clamp needs low <= high, and min_ may exceed max_, as after setMinValue(5) with the
  // maximum still 1.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  const float clamped = clampValue(v);
  // Compared after clamping, so dragging on past an end does not notify again.
  const bool changed = clamped != value_;
  value_ = clamped;
  updateVisuals();
  if (changed && notify) onValueChanged_.invoke(value_);
}

void Slider::setValue(float value) {
  set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  set(value, false);
}

void Slider::setMinValue(float min) {
  min_ = min;
  set(value_, true);
}

void Slider::setMaxValue(float max) {
  max_ = max;
  set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  set(value_, true);
}

void Slider::setDirection(Direction direction) {
  direction_ = direction;
  updateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (min_ == max_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
  setValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::setFillRect(RectTransform* fill) {
  fill_ = Ref<RectTransform>(fill);
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  handle_ = Ref<RectTransform>(handle);
  updateVisuals();
}

bool Slider::vertical() const {
  return direction_ == Direction::bottomToTop || direction_ == Direction::topToBottom;
}

bool Slider::reversed() const {
  return direction_ == Direction::rightToLeft || direction_ == Direction::topToBottom;
}

Image* Slider::fillImage(RectTransform& fill) {
  const uint64_t version = engine().hierarchyVersion();
  // fillImageFound_ tells an image that has gone from a fill that had none, so a plain rectangle
  // isn't searched on each redraw.
  if (&fill != imageOf_ || version != fillImageVersion_ || (fillImageFound_ && !fillImage_)) {
    Image* found = fill.getComponent<Image>();
    imageOf_ = &fill;
    fillImage_ = Ref<Image>(found);
    fillImageFound_ = found != nullptr;
    fillImageVersion_ = version;
  }
  return fillImage_.get();
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = vertical() ? 1 : 0;
  if (RectTransform* fill = fill_.get()) {
    Image* image = fillImage(*fill);
    if (image && image->type() == Image::Type::filled) {
      image->setFillAmount(t);
    } else {
      glm::vec2 lo(0), hi(1);
      if (reversed()) {
        // At t = 0.25 the anchors run 0.75..1 here, and 0..0.25 when not reversed.
        lo[axis] = 1 - t;
      } else {
        hi[axis] = t;
      }
      fill->setAnchors(lo, hi);
    }
  }
  if (RectTransform* handle = handle_.get()) {
    glm::vec2 lo(0), hi(1);
    // Equal anchors pin the handle to one point on the axis; across it they still span 0..1.
    lo[axis] = hi[axis] = reversed() ? 1 - t : t;
    handle->setAnchors(lo, hi);
  }
}

void Slider::followPointer(const PointerEventData& data) {
  // Measured along the area the fill or handle moves in, else along the slider itself.
  RectTransform* area = getComponent<RectTransform>();
  // The parent is measured because the part itself moves with the value; the fill's parent is
  // tried first.
  for (RectTransform* part : {fill_.get(), handle_.get()}) {
    if (!part || !part->transform().parent()) continue;
    if (auto* r = part->transform().parent()->gameObject().getComponent<RectTransform>()) {
      area = r;
      break;
    }
  }
  glm::vec2 local;
  if (!area || !area->screenToLocal(data.position, local)) return;
  const Rect rect = area->rect();
  const int axis = vertical() ? 1 : 0;
  if (rect.size[axis] <= 0) return;
  float t = std::clamp((local[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
  // With rightToLeft, a press a quarter of the way from the left gives 0.75.
  if (reversed()) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::onEnable() {
  Selectable::onEnable();
  set(value_, false);
}

void Slider::onPointerDown(PointerEventData& data) {
  Selectable::onPointerDown(data);
  if (interactable()) followPointer(data);
}

void Slider::onInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& data) {
  if (interactable()) followPointer(data);
}

}  // namespace engine::ui
