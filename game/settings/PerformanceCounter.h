// The frame-time overlay: the smoothed real frame time in milliseconds, the frame rate it makes and
// the game time since the overlay began ("16.7 ms (60 fps \nTime: 05.00").
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class PerformanceCounter : public engine::Component {
 public:
  // Seconds, each frame moved a tenth of the way to the real frame time; starts at 0.
  float deltaTime = 0;
  engine::Ref<engine::ui::Text> frameRateText;
  float gameTimer = 0;

  static constexpr float kSmoothing = 0.1f;

  // The overlay's text for a smoothed frame time and a game time.
  static std::string Format(float deltaTime, float gameTimer);

  void update() override;
};
