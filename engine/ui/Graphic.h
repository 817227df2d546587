// Base of the UI elements that draw something (images and texts): a colour, whether the pointer
// can hit it, and the tint its control (a button's pressed or disabled look) lays over the colour.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  // Hit tests find only graphics that are raycast targets.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

  // Set by the control that uses this graphic as its target.
  const Color& tint() const { return tint_; }
  void setTint(const Color& tint) { tint_ = tint; }
  // The colour it is drawn in.
  Color drawColor() const { return color_ * tint_; }

  // The element's layout on the same object; nullptr when it has none (it then neither draws nor
  // takes hits).
  RectTransform* rectTransform() const;
  // Whether a world (canvas) point falls on this graphic.
  bool hitTest(glm::vec2 world, const glm::mat4& localToWorld) const;

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  mutable Ref<RectTransform> rect_;
};

}  // namespace engine::ui
