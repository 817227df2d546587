// Frame times over the last few hundred frames: the median and the slow tail (99th percentile)
// for the on-screen frame-rate overlay and the render benchmark.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class FrameStats {
 public:
  explicit FrameStats(size_t capacity = 240);

  // One frame's duration in milliseconds; the oldest is dropped once the window is full.
  void add(double milliseconds);
  size_t count() const { return filled_; }

  double median() const { return percentile(50); }
  double p99() const { return percentile(99); }
  // The smallest recorded time that at least p percent of the frames do not exceed; 0 when empty.
  double percentile(double p) const;

 private:
  std::vector<double> times_;
  size_t next_ = 0;
  size_t filled_ = 0;
};

}  // namespace engine
