// The root of a screen of UI: every UI element is drawn and hit-tested under a canvas. The canvas
// spans the whole screen in canvas units (screen pixels divided by the scale factor of its
// CanvasScaler, 1 without one), with the origin at the bottom-left corner. Canvases draw in
// ascending sorting order, so a higher order is on top.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class CanvasScaler;
class RectTransform;

class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit, for the current screen.
  float scaleFactor() const;
  // The canvas's extent in canvas units.
  glm::vec2 size() const;
  glm::vec2 screenToCanvas(glm::vec2 screenPixel) const { return screenPixel / scaleFactor(); }

  // Fits the canvas to the screen and places every element under it, parents first.
  void layout();

  void awake() override { layout(); }
  void onEnable() override;
  void onDisable() override;

 private:
  // The canvas's scaler, found again only when its tree changes or the one found goes.
  const CanvasScaler* scaler() const;

  int sortingOrder_ = 0;
  mutable Ref<CanvasScaler> scaler_;
  mutable bool scalerFound_ = false;
  mutable uint64_t scalerVersion_ = ~uint64_t{0};  // none looked for yet
  glm::vec2 laidOutExtent_{0};
  uint64_t laidOutVersion_ = ~uint64_t{0};  // none yet
};

}  // namespace engine::ui
