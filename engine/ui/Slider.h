// A control holding a value between a minimum and a maximum, shown by a fill (an image filled by
// the normalized value, or a rectangle whose anchors stretch to it) and an optional handle, and
// set by pressing or dragging along it while interactable.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"

namespace engine::ui {

class Image;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { leftToRight, rightToLeft, bottomToTop, topToBottom };

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Changing the range keeps the value inside it.
  void setMinValue(float min);
  void setMaxValue(float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void setDirection(Direction direction);

  float value() const { return value_; }
  // Clamped to the range (and rounded with whole numbers); listeners hear of a change.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

  RectTransform* fillRect() const { return fill_.get(); }
  void setFillRect(RectTransform* fill);
  RectTransform* handleRect() const { return handle_.get(); }
  void setHandleRect(RectTransform* handle);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void onEnable() override;
  void onPointerDown(PointerEventData& data) override;
  void onInitializePotentialDrag(PointerEventData& data) override;
  void onDrag(PointerEventData& data) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  // The fill's image, looked up again when the fill or the hierarchy changes (new components move
  // its version) or the image found goes.
  Image* fillImage(RectTransform& fill);
  void followPointer(const PointerEventData& data);
  bool vertical() const;
  bool reversed() const;

  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::leftToRight;
  float value_ = 0;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  const RectTransform* imageOf_ = nullptr;
  Ref<Image> fillImage_;
  bool fillImageFound_ = false;
  uint64_t fillImageVersion_ = 0;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine::ui
