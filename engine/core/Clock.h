// Where the frame loop reads real time from: the steady clock in the window, or a manual clock that
// advances exactly one 60th of a second per frame so tests and headless runs are reproducible.
#pragma once

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed start; called once at the top of every frame.
  virtual double tick() = 0;
};

class RealClock : public Clock {
 public:
  double tick() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
  double tick() override { return now_ += step_; }
  // Lets a test make one frame longer or shorter (a hitch, a pause).
  void setStep(double step) { step_ = step; }

 private:
  double step_;
  double now_ = 0;
};

}  // namespace engine
