// How the platform service stand-ins answer: later, on the main thread, as the real SDKs do from
// their own threads through Engine::post. A callback scheduled for some seconds of real (unscaled)
// time is posted by the first frame that reaches it and runs at the top of the frame after, never
// inside the call that scheduled it. Driven by frames, so runs on the manual clock stay exact.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class ServiceQueue : public EngineSystem {
 public:
  explicit ServiceQueue(Engine& engine) : engine_(engine) {}

  // Callbacks due in the same frame run in the order of their due times, then of scheduling.
  void after(double seconds, std::function<void()> fn);
  // Callbacks not yet handed to the engine.
  size_t pending() const { return entries_.size(); }

  void lateFrame() override;

 private:
  struct Entry {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };

  Engine& engine_;
  std::vector<Entry> entries_;
  uint64_t scheduled_ = 0;
};

}  // namespace engine
