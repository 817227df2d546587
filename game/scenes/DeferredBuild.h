// Builds the contents of an object the first time the object is shown. Side sceneries and bonus
// courses wait inactive in every scene and only one of them is ever shown, so only that one is
// built.
#pragma once

#include <functional>

#include "engine/core/Engine.h"

class DeferredBuild : public engine::Component {
 public:
  // Fills the object; runs once.
  std::function<void(engine::GameObject&)> build;

  void awake() override;
};
