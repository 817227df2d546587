#include "engine/services/ServiceQueue.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void ServiceQueue::after(double seconds, std::function<void()> fn) {
  entries_.push_back(
      {engine_.time().unscaledTime + std::max(0.0, seconds), scheduled_++, std::move(fn)});
}

void ServiceQueue::lateFrame() {
  // A little slack, so that a delay of whole frames is not stretched by rounding in the clock.
  const double now = engine_.time().unscaledTime + 1e-6;
  auto firstLater = std::stable_partition(entries_.begin(), entries_.end(),
                                          [now](const Entry& e) { return e.due <= now; });
  std::vector<Entry> due(std::make_move_iterator(entries_.begin()),
                         std::make_move_iterator(firstLater));
  entries_.erase(entries_.begin(), firstLater);
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Entry& e : due) engine_.post(std::move(e.fn));
}

}  // namespace engine
