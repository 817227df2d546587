/*
 * Computes the pixels per canvas unit and caches the last answer until a setter or another screen
 * size drops it.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasScaler::setReferenceResolution(glm::vec2 resolution) {
  referenceResolution_ = glm::max(resolution, glm::vec2(1));
  // Screens are clamped to at least 1, so 0 matches none and forces a recompute.
  lastScreen_ = glm::vec2(0);
}

void CanvasScaler::setMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
  lastScreen_ = glm::vec2(0);
}

float CanvasScaler::scaleFactor(glm::vec2 screen) const {
  const glm::vec2 s = glm::max(screen, glm::vec2(1));
  if (s == lastScreen_) return lastFactor_;
  const float logWidth = std::log2(s.x / referenceResolution_.x);
  const float logHeight = std::log2(s.y / referenceResolution_.y);
  lastScreen_ = s;
  // For a 1080 x 1920 reference on a 2160 x 1920 screen the logs are 1 and 0; a match of 0.5 gives
  // 2^0.5, about 1.41.
  lastFactor_ = std::exp2(logWidth + (logHeight - logWidth) * match_);
  return lastFactor_;
}

}  // namespace engine::ui
