// What the page can read of the running game, as one JSON object: which scene and level, whether a
// race runs, the racer's creature, where the shown controls are and how long race frames take.
// The browser test driver reads it (Module.pageState() in WebShell.html) to know where to tap
// and what a tap did; a person can read it from the browser's console.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/FrameStats.h"

class PageState {
 public:
  explicit PageState(engine::Engine& engine);
  ~PageState();
  PageState(const PageState&) = delete;
  PageState& operator=(const PageState&) = delete;

  // After every frame, with the time the frame took.
  void frameDone(double milliseconds);
  std::string json() const;

 private:
  engine::Engine& engine_;
  long frames_ = 0;
  // Frames while a race runs, from the tap to the finish.
  engine::FrameStats raceFrames_{600};
};
