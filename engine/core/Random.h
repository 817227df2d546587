// The one random source behind every draw of the game. Same seed, same draws, on every platform:
// the generator and the mappings to ranges are our own, not the standard library's distributions.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  uint32_t nextU32();
  // Uniform in [0, 1].
  float value();
  // Uniform float in [min, max].
  float range(float min, float max);
  // Uniform integer in [min, max); returns min when the range is empty.
  int range(int min, int maxExclusive);
  // How many numbers have been drawn since seeding.
  uint64_t draws() const { return draws_; }

 private:
  uint64_t seed_ = 0;
  uint64_t state_[4] = {};
  uint64_t draws_ = 0;
};

}  // namespace engine
