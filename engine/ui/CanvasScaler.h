// Scales a canvas laid out for a reference resolution to the real screen. The match weight picks
// what is kept: 0 keeps the reference width across the screen, 1 the reference height, values in
// between blend the two (in log space, so halving and doubling balance).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasScaler : public Component {
 public:
  const glm::vec2& referenceResolution() const { return referenceResolution_; }
  void setReferenceResolution(glm::vec2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);

  // Screen pixels per canvas unit for a screen of this many pixels.
  float scaleFactor(glm::vec2 screen) const;

 private:
  glm::vec2 referenceResolution_{1080, 1920};
  float match_ = 0;
  // The last screen asked about and its factor: the screen rarely changes, and the canvas asks
  // every frame.
  mutable glm::vec2 lastScreen_{0};
  mutable float lastFactor_ = 0;
};

}  // namespace engine::ui
