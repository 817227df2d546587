// A timing model of one level, used to check that the content is fair: a player who always has
// the right creature must beat opponents that only change creature a reaction delay after each
// segment begins, as the opponents do. It follows the surface rules closely enough for margins
// of a fraction of a second; it is no simulation.
#pragma once

#include <array>
#include <optional>

#include "game/content/SegmentLayout.h"
#include "game/flow/Levels.h"
#include "game/race/Animals.h"
#include "game/race/RacerTuning.h"

class RaceEstimate {
 public:
  struct Speeds {
    std::array<double, kAnimalCount> fast{};  // defaultSpeed
    std::array<double, kAnimalCount> slow{};  // decreaseSpeed
  };

  // The racer's speeds, with `upgrade` added to both speeds of the creatures that opponents
  // upgrade (Leopard to Bull).
  static Speeds FromTuning(const RacerTuning::Racer& racer, double upgrade);

  // Segment lengths and the climbing wall's distance come from the templates; every template
  // must be present.
  explicit RaceEstimate(const std::array<std::optional<SegmentLayout>, kAnimalCount>& segments);

  // Seconds from the first segment's start to the finish line with the best creature the level
  // offers on every segment, changed at the moment each segment begins.
  double PerfectTime(const KALDOR::Levels& level, const Speeds& speeds) const;

  // The same for an opponent that changes creature `delay` seconds after each segment begins
  // (at once on a gap) and waits as long at a branch, a wall and a trunk bridge.
  double OpponentTime(const KALDOR::Levels& level, const Speeds& speeds, double delay) const;

 private:
  std::array<double, kAnimalCount> length_{};
  double wallDistance_ = 0;
};
