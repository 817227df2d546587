// The frame's view of time: game time (scaled, frozen at time scale 0) and unscaled real time.
#pragma once

namespace engine {

struct Time {
  static constexpr float fixedDeltaTime = 0.02f;
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  float deltaTime = 0;          // game seconds of this frame: min(real, 1/3) x time scale
  float unscaledDeltaTime = 0;  // real seconds of this frame, capped at 1/3 s
  double time = 0;              // game seconds since start
  double unscaledTime = 0;      // real seconds since start
  float timeScale = 1;
  long frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace engine
