/*
 * Keeps frame times in a fixed ring whose oldest entry is overwritten first, and answers
 * percentiles from a partly sorted copy, so the ring's own order stays intact.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameStats::FrameStats(size_t capacity) : times_(std::max<size_t>(capacity, 1), 0.0) {}

void FrameStats::add(double milliseconds) {
  times_[next_] = milliseconds;
  next_ = (next_ + 1) % times_.size();
  filled_ = std::min(filled_ + 1, times_.size());
}

double FrameStats::percentile(double p) const {
  if (filled_ == 0) return 0;
  std::vector<double> sorted(times_.begin(), times_.begin() + static_cast<long>(filled_));
  // Nearest rank, counted from 1: with 240 times, p = 99 gives ceil(237.6) = 238, so index 237; p
  // = 0 gives rank 0 and takes index 0.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(filled_));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(index), sorted.end());
  return sorted[index];
}

}  // namespace engine
