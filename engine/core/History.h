// The latest entries of a record that grows with play (the haptic presets played, the links
// opened, the lines handed to crash reporting): at most `capacity` of them, oldest first. Adding to
// a full history drops its oldest entry, so a game left running for weeks holds no more than it
// did after its first races.
//
//   History<Played> played_{64};
//   played_.add({preset, now});
//   for (const Played& p : played_) ...  // the latest 64 at most
//
// Keep the capacity well above what a test or a reader looks back over: what falls off the front
// is gone.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace engine {

template <class T>
class History {
 public:
  using value_type = T;
  using const_iterator = typename std::deque<T>::const_iterator;

  explicit History(size_t capacity) : capacity_(capacity) {}

  void add(T entry) {
    entries_.push_back(std::move(entry));
    if (entries_.size() > capacity_) entries_.pop_front();
  }
  void clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const T& operator[](size_t i) const { return entries_[i]; }
  const T& front() const { return entries_.front(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  size_t capacity_;
  std::deque<T> entries_;
};

}  // namespace engine
