// The frame-rate overlay: counts frames over half-second periods of real time and shows the
// rate of the last whole period ("60 FPS").
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace KALDOR {

class FPSCounter : public engine::Component {
 public:
  static constexpr float fpsMeasurePeriod = 0.5f;
  int m_FpsAccumulator = 0;
  // Real seconds since start at which the current period ends.
  double m_FpsNextPeriod = 0;
  int m_CurrentFps = 0;
  static constexpr const char* display = "%d FPS";
  // The text element on the same object.
  engine::Ref<engine::ui::Text> m_Text;

  void awake() override;
  void update() override;
};

}  // namespace KALDOR
