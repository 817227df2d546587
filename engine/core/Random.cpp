/*
 * Turns one 64-bit seed into a repeatable stream of 32-bit draws and scales those to floats and
 * integer ranges, so the order of calls decides what each caller gets.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::setSeed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  for (auto& s : state_) s = splitmix(x);
  draws_ = 0;
}

// xoshiro256**
uint32_t Random::nextU32() {
  const uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  ++draws_;
  return static_cast<uint32_t>(result >> 32);
}

float Random::value() {
  return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

// Scales a 32-bit draw by the span and keeps the high half: over [10, 16) a draw of 2^31 gives 10
// + 3 = 13. An empty range returns before drawing, so the stream stays where it was.
int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>((uint64_t{nextU32()} * span) >> 32));
}

}  // namespace engine
