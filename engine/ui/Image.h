// A UI picture: a sprite (or a plain rectangle without one) in a colour, drawn whole, nine-sliced
// (corners kept, edges and middle stretched) or filled part way by a fill amount: horizontally,
// vertically or radially around the centre like a clock hand.
#pragma once

#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

struct Sprite;

class Image : public Graphic {
 public:
  enum class Type { simple, sliced, filled };
  enum class FillMethod { horizontal, vertical, radial360 };

  // Where a fill starts, per method. Radial fills start at the given side of the centre.
  static constexpr int originLeft = 0, originRight = 1;
  static constexpr int originBottom = 0, originTop = 1;
  static constexpr int origin360Top = 0, origin360Right = 1, origin360Bottom = 2, origin360Left = 3;

  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* sprite) { sprite_ = sprite; }
  // By name; an unknown name leaves the image without a sprite (and is logged).
  void setSprite(std::string_view name);

  Type type() const { return type_; }
  void setType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void setFillAmount(float amount);
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // Sizes the element to the sprite's pixel size.
  void setNativeSize();
  // The part of the element's rectangle the picture covers: all of it, or with preserveAspect the
  // largest centred part with the sprite's proportions.
  Rect drawRect() const;

 private:
  const Sprite* sprite_ = nullptr;
  Type type_ = Type::simple;
  FillMethod fillMethod_ = FillMethod::radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
