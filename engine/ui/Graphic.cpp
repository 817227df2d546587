/*
 * Looks up the element's layout on first use and keeps it; hit tests are answered by that layout
 * and fail without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
  if (!rect_) rect_ = Ref<RectTransform>(getComponent<RectTransform>());
  return rect_.get();
}

bool Graphic::hitTest(glm::vec2 world, const glm::mat4& localToWorld) const {
  const RectTransform* r = rectTransform();
  return r && r->containsWorldPoint(world, localToWorld);
}

}  // namespace engine::ui
