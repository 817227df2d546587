/*
 * Adds up, segment by segment, the seconds a level takes. The constructor keeps the lengths and
 * the wall's distance, FromTuning supplies the speeds, and both estimates walk the tracks in order
 * with them. PerfectTime treats each segment on its own. OpponentTime carries the current creature
 * from one segment into the next, because the old creature still runs for the first moments of the
 * new segment.
 */
#include "game/content/RaceEstimate.h"

#include <algorithm>

#include "game/flow/LevelAssembly.h"
#include "game/race/CreatureMotion.h"

namespace {

// The climb of a monkey segment: level assembly raises the row by this much.
constexpr double kMonkeyRise = assembly::kMonkeyRaise;
// A spinning turtle starts slow and reaches its full speed a moment later.
constexpr double kSpinStartSpeed = creature_motion::kSpinStartSpeed;
constexpr double kSpinStartTime = creature_motion::kSpinSpeedDelay;
constexpr double kSpinSpeed = creature_motion::kSpinSpeed;

int Index(Animals animal) {
  return static_cast<int>(animal);
}

// Decides between a creature's fast and slow speed. The Monkey needs its own case: its segment
// counts as ground, so the default would make it fast there, while the estimates climb at its slow
// speed. The Penguin is fast in water too, so it can set the best speed of a water segment.
bool FastOn(Animals animal, SurfaceType surface) {
  switch (animal) {
    case Animals::Leopard:
    case Animals::Elephant:
    case Animals::Bull:
      return surface == SurfaceType::ground;
    case Animals::Penguin:
      return surface == SurfaceType::water || surface == SurfaceType::ice;
    case Animals::Monkey:
      return false;
    default:
      return SegmentSurface(animal) == surface;
  }
}

double Speed(const RaceEstimate::Speeds& speeds, Animals animal, SurfaceType surface) {
  // The spin has a fixed speed, so neither the tuning nor an upgrade changes it.
  if (animal == Animals::Turtle && surface == SurfaceType::turtle) return kSpinSpeed;
  return FastOn(animal, surface) ? speeds.fast[Index(animal)] : speeds.slow[Index(animal)];
}

// Time over `length` when the first `delay` seconds go at `before` and the rest at `after`.
double Run(double length, double delay, double before, double after) {
  // With length 10, delay 0.5, before 4 and after 8, the first 2 units take 0.5 s and the other 8
  // take 1 s, 1.5 s in all. A length of 1 ends before the change and takes 0.25 s. At a before of
  // 0 the racer stands still for the whole delay, which also avoids dividing by it.
  const double early = std::min(length, delay * before);
  return (before > 0 ? early / before : delay) + (length - early) / after;
}

// The turtle's spin over `length`.
double Spin(double length) {
  // The distance covered during the slow start. A shorter length still costs the full start time,
  // as the max keeps the rest from going negative.
  const double start = kSpinStartSpeed * kSpinStartTime;
  return kSpinStartTime + std::max(0.0, length - start) / kSpinSpeed;
}

bool Offers(const KALDOR::Levels& level, Animals animal) {
  return std::any_of(level._Tracks.begin(), level._Tracks.end(),
                     [animal](const KALDOR::Tracks& track) { return track._Animals == animal; });
}

// The creature an opponent plans for a surface.
Animals OpponentChoice(const KALDOR::Levels& level, SurfaceType surface) {
  // Only water and air depend on the level. OpponentTime asks about surfaces of the level's own
  // tracks, so water without a Duck track means there is a Shark track, and air without Snake or
  // Spider means there is a Bird track.
  switch (surface) {
    case SurfaceType::water:
      return Offers(level, Animals::Duck) ? Animals::Duck : Animals::Shark;
    case SurfaceType::air:
      if (Offers(level, Animals::Snake)) return Animals::Snake;
      return Offers(level, Animals::Spider) ? Animals::Spider : Animals::Bird;
    case SurfaceType::ice:
      return Animals::Penguin;
    case SurfaceType::tree:
      return Animals::Gorilla;
    case SurfaceType::desert:
      return Animals::Camel;
    case SurfaceType::mud:
      return Animals::Pig;
    case SurfaceType::trunk:
      return Animals::Squirrel;
    case SurfaceType::turtle:
      return Animals::Turtle;
    case SurfaceType::ground:
      break;
  }
  return Animals::Leopard;
}

// The fastest speed on `surface` among the creatures the level offers: on a gap or in water the
// player may take any creature that crosses it.
double BestSpeed(const KALDOR::Levels& level, const RaceEstimate::Speeds& speeds,
                 SurfaceType surface) {
  // Stays 0 when no offered creature is fast here. PerfectTime divides by the result, which works
  // because the segment's own creature is among the tracks and fast on its surface; Monkey and
  // Turtle segments never get here.
  double best = 0;
  for (const KALDOR::Tracks& track : level._Tracks) {
    if (FastOn(track._Animals, surface))
      best = std::max(best, Speed(speeds, track._Animals, surface));
  }
  return best;
}

// Searches depth first for a solid node tagged "Climb" and returns its own z, without adding the
// positions of its parents. From a child, 0 or less means nothing was found and the search goes
// on.
double WallDistance(const LayoutNode& node) {
  if (node.tag == "Climb" && node.collider == LayoutCollider::solid) return node.position.z;
  for (const LayoutNode& child : node.children) {
    if (const double distance = WallDistance(child); distance > 0) return distance;
  }
  return 0;
}

}  // namespace

RaceEstimate::Speeds RaceEstimate::FromTuning(const RacerTuning::Racer& racer, double upgrade) {
  Speeds speeds;
  // The index is the creature's enum value in all these arrays. Creatures beyond the end of the
  // tuning list keep speed 0.
  for (int i = 0; i < kAnimalCount && i < static_cast<int>(racer._Creatures.size()); ++i) {
    const double bonus = i < RacerTuning::kUpgradedCreatures ? upgrade : 0.0;
    speeds.fast[i] = racer._Creatures[i].defaultSpeed + bonus;
    speeds.slow[i] = racer._Creatures[i].decreaseSpeed + bonus;
  }
  return speeds;
}

RaceEstimate::RaceEstimate(const std::array<std::optional<SegmentLayout>, kAnimalCount>& segments) {
  for (int i = 0; i < kAnimalCount; ++i) {
    if (segments[i]) length_[i] = segments[i]->zPos;
  }
  if (const auto& monkey = segments[Index(Animals::Monkey)])
    wallDistance_ = WallDistance(monkey->root);
}

double RaceEstimate::PerfectTime(const KALDOR::Levels& level, const Speeds& speeds) const {
  const double climb = speeds.slow[Index(Animals::Monkey)];
  double time = 0;
  for (const KALDOR::Tracks& track : level._Tracks) {
    const Animals animal = track._Animals;
    const double length = length_[Index(animal)];
    if (animal == Animals::Monkey) {
      // The way to the wall and the climb go at the Monkey's slow speed, the rest at the Leopard's
      // fast one. With the wall at 10, a rise of 5, length 30 and speeds 5 and 10, that is 15 / 5
      // + 20 / 10 = 5 s.
      time += (wallDistance_ + kMonkeyRise) / climb +
              (length - wallDistance_) / speeds.fast[Index(Animals::Leopard)];
    } else if (animal == Animals::Turtle) {
      time += Spin(length);
    } else {
      time += length / BestSpeed(level, speeds, SegmentSurface(animal));
    }
  }
  return time;
}

double RaceEstimate::OpponentTime(const KALDOR::Levels& level, const Speeds& speeds,
                                  double delay) const {
  const double leopard = speeds.fast[Index(Animals::Leopard)];
  // The race is taken to start with the Leopard, so a first segment on ground loses nothing to the
  // change.
  Animals current = Animals::Leopard;
  double time = 0;
  for (const KALDOR::Tracks& track : level._Tracks) {
    const Animals animal = track._Animals;
    const double length = length_[Index(animal)];
    const SurfaceType surface = SegmentSurface(animal);
    const Animals choice = OpponentChoice(level, surface);
    const double before = Speed(speeds, current, surface);
    switch (animal) {
      case Animals::Elephant:
      case Animals::Bull:
        // The choice on ground is the Leopard. The second delay is the wait at the branch, on top
        // of the late change.
        time += Run(length, delay, before, leopard) + delay;
        break;
      case Animals::Monkey: {
        const double climb = speeds.slow[Index(Animals::Monkey)];
        // Four parts: the run to the wall, the wait there, the climb, and the run beyond it, which
        // starts at the Monkey's slow speed until the change back to the Leopard.
        time += Run(wallDistance_, delay, before, leopard) + delay + kMonkeyRise / climb +
                Run(length - wallDistance_, delay, climb, leopard);
        break;
      }
      case Animals::Squirrel:
        // Another creature makes no headway on the bridge, so the delay is pure waiting; a
        // Squirrel from the segment before goes straight on.
        time += (current == Animals::Squirrel ? 0 : delay) +
                length / speeds.fast[Index(Animals::Squirrel)];
        break;
      case Animals::Turtle: {
        // The old creature covers the early part, and the spin with its slow start gets only what
        // is left.
        const double early = std::min(length, delay * before);
        time += early / before + Spin(length - early);
        break;
      }
      default:
        // A gap is crossed by the chosen creature from its first moment, so the old creature's
        // speed plays no part.
        time += surface == SurfaceType::air
                    ? length / Speed(speeds, choice, surface)
                    : Run(length, delay, before, Speed(speeds, choice, surface));
        break;
    }
    current = choice;
  }
  return time;
}
