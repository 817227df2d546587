// Stands in for the social SDK, which the game only initializes.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class SocialSdk : public EngineSystem {
 public:
  explicit SocialSdk(Engine&) {}

  void initialize();
  bool isInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

}  // namespace engine
