/*
 * Counts one per update and, once real time passes the period's end, turns the count into a rate
 * and starts again.
 */
#include "game/settings/kaldor/FPSCounter.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace KALDOR {

void FPSCounter::awake() {
  m_FpsNextPeriod = engine().time().unscaledTime + fpsMeasurePeriod;
  m_Text = getComponent<engine::ui::Text>();
}

void FPSCounter::update() {
  m_FpsAccumulator += 1;
  if (engine().time().unscaledTime <= m_FpsNextPeriod) return;
  // Dividing by the period scales to one second: 30 frames in 0.5 s give 60.
  m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
  m_FpsAccumulator = 0;
  m_FpsNextPeriod += fpsMeasurePeriod;
  char text[32];
  std::snprintf(text, sizeof text, display, m_CurrentFps);
  if (m_Text) m_Text->setText(text);
}

}  // namespace KALDOR
