// Stands in for the phone's haptics library: a global switch and a few standard presets. Every
// preset played while switched on is recorded with its time, and rumbles a gamepad if one is
// open.
#pragma once

#include "engine/core/EngineSystem.h"

#include <functional>
#include <vector>

namespace engine {

class Engine;

enum class HapticPreset { selection, success, failure, mediumImpact };

class Haptics : public EngineSystem {
 public:
  struct Played {
    HapticPreset preset;
    double time;  // seconds on the clock given at construction
  };

  // Without a clock, times are seconds since construction.
  explicit Haptics(std::function<double()> clock = {});
  // The engine's haptics, reached through engine.system<Haptics>(): times are its real seconds.
  explicit Haptics(Engine& engine);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // Does nothing while switched off.
  void play(HapticPreset preset);

  const std::vector<Played>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

 private:
  std::function<double()> clock_;
  bool enabled_ = true;
  std::vector<Played> played_;
};

}  // namespace engine
