// When to ask the ad SDK again after a load fails, an ad fails to display or a show finds no ad:
// after 2 s of real time, then 4, 8 … up to 64, and from 2 again once a load succeeds. Asking at
// once would loop for as long as there is no network. One retry waits at a time: a failure while
// one is pending changes nothing.
//
//   if (auto wait = schedule.Schedule()) startRoutine(Retry(*wait));   // the failure
//   ... after the wait: schedule.Fired(); LoadAds(...);
//   schedule.Succeeded();                                               // the load came back
#pragma once

#include <algorithm>
#include <optional>

class RetrySchedule {
 public:
  static constexpr double kFirst = 2;
  static constexpr double kLast = 64;

  // The wait before the retry to start now, or nothing while one is already waiting.
  std::optional<double> Schedule() {
    if (pending_) return std::nullopt;
    pending_ = true;
    const double wait = next_;
    next_ = std::min(next_ * 2, kLast);
    return wait;
  }
  // The retry has been made.
  void Fired() { pending_ = false; }
  void Succeeded() { next_ = kFirst; }

  bool pending() const { return pending_; }
  double nextWait() const { return next_; }

 private:
  double next_ = kFirst;
  bool pending_ = false;
};
