/*
 * Adds up game time and smooths the real frame time on every update, then formats both. gameTimer
 * follows the scaled clock and deltaTime the unscaled one, so slowed game time does not distort
 * the frame rate.
 */
#include "game/settings/PerformanceCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"

std::string PerformanceCounter::Format(float deltaTime, float gameTimer) {
  // Multiplying by 10 before rounding keeps one decimal: 0.01667 s gives 166.7, then 167, then
  // 16.7.
  const double ms = std::round(deltaTime * 1000.0 * 10) / 10;
  // A frame time of 0 (nothing measured yet) shows 0 fps rather than infinity.
  const double fps = deltaTime > 0 ? std::round(1.0 / deltaTime) : 0;
  const double time = std::round(gameTimer * 100.0) / 100;
  char text[96];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps \nTime: %05.2f", ms, fps, time);
  return text;
}

void PerformanceCounter::update() {
  const engine::Time& time = engine().time();
  gameTimer += time.deltaTime;
  deltaTime += (time.unscaledDeltaTime - deltaTime) * kSmoothing;
  if (frameRateText) frameRateText->setText(Format(deltaTime, gameTimer));
}
