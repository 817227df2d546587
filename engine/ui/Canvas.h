// The root of a screen of UI: every UI element is drawn and hit-tested under a canvas. The canvas
// spans the whole screen in canvas units (screen pixels divided by the scale factor of its
// CanvasScaler, 1 without one), with the origin at the bottom-left corner. Canvases draw in
// ascending sorting order, so a higher order is on top.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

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
  int sortingOrder_ = 0;
  glm::vec2 laidOutExtent_{0};
  uint64_t laidOutVersion_ = ~uint64_t{0};  // none yet
};

}  // namespace engine::ui
