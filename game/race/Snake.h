// A decorative snake coiled around a pole: every frame it turns about the pole.
#pragma once

#include "engine/core/Engine.h"

class Snake : public engine::Component {
 public:
  float speed = 0;  // degrees per frame
  engine::Ref<engine::GameObject> cylinder;

  void update() override;
};
