// Stands in for the phone's haptics library: a global switch and a few standard presets. Every
// preset played while switched on rumbles a gamepad if one is open, and the latest ones are
// recorded with their times.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/History.h"

#include <functional>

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

  // The latest ones kept: a race plays a few, so this spans several races.
  static constexpr size_t playedKept = 64;
  const History<Played>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

 private:
  std::function<double()> clock_;
  bool enabled_ = true;
  History<Played> played_{playedKept};
};

}  // namespace engine
