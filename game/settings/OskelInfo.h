// An information overlay that hides itself when it is created. Its frame-rate routine, once
// started on a shown overlay, writes "FPS: 60" into fpsText every half second of real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class OskelInfo : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> fpsText;
  engine::Ref<engine::ui::Text> versionText;
  engine::Ref<engine::ui::Text> resolutionText;

  static constexpr float kPeriod = 0.5f;

  engine::Routine ShowFps();

  void awake() override;
};
