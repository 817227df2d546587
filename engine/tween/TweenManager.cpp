/*
 * Owns the running tweens and steps them by frame time. Cancelling only marks a tween finished;
 * collect later frees the marked ones and those whose target is gone. Queries skip finished
 * tweens, so a cancelled one stops counting at once.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Tween& TweenManager::add(TweenKind kind, GameObject& target) {
  // Held by pointer, so the returned reference survives the vector growing.
  tweens_.push_back(std::make_unique<Tween>(nextId_++, kind, target));
  return *tweens_.back();
}

void TweenManager::advance(const Time& time) {
  // Tweens added while the loop runs wait for the next call; indexing keeps working if the vector
  // grows.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.finished_) continue;
    const float dt = t.realTime_ ? time.unscaledDeltaTime : time.deltaTime;
    engine_.guarded("tween", [&] { t.advance(dt); });
  }
}

void TweenManager::collect() {
  std::erase_if(tweens_, [](const auto& t) { return t->finished_ || !t->target_; });
}

void TweenManager::cancel(TweenId id) {
  for (auto& t : tweens_)
    if (t->id_ == id) t->finished_ = true;
}

void TweenManager::cancelAll(const GameObject& target) {
  for (auto& t : tweens_)
    if (t->target_.get() == &target) t->finished_ = true;
}

bool TweenManager::isTweening(const GameObject& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return !t->finished_ && t->target_.get() == &target; });
}

bool TweenManager::isRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& t) { return !t->finished_ && t->id_ == id; });
}

size_t TweenManager::count() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->finished_; }));
}

}  // namespace engine
