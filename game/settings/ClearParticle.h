// Clears away an effect object one second after it starts.
#pragma once

#include "engine/core/Component.h"

class ClearParticle : public engine::Component {
 public:
  static constexpr float kLifetime = 1.0f;

  void start() override;
};
