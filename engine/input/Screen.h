// The size of the game's drawing surface in pixels, as the platform last reported it. Canvases
// scale to it and pointer positions are measured in it. Headless runs keep the reference portrait
// size of 1080 x 1920.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class Screen : public EngineSystem {
 public:
  explicit Screen(Engine&) {}

  glm::ivec2 size() const { return size_; }
  int width() const { return size_.x; }
  int height() const { return size_.y; }
  // Sizes below one pixel are raised to one.
  void setSize(int width, int height);
  // Hears every change of the size, so that a run can be recorded; nullptr stops it.
  void setChangeListener(std::function<void(glm::ivec2)> listener) {
    listener_ = std::move(listener);
  }

 private:
  glm::ivec2 size_{1080, 1920};
  std::function<void(glm::ivec2)> listener_;
};

}  // namespace engine
