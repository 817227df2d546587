// The tweens of one engine, advanced once per frame in game or real time, and removed with their
// target objects.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

struct Time;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine) : engine_(engine) {}

  Tween& add(TweenKind kind, GameObject& target);
  void advance(const Time& time);
  // Drops finished tweens; never during advance.
  void collect();
  void clear() { tweens_.clear(); }

  void cancel(TweenId id);
  void cancelAll(const GameObject& target);
  bool isTweening(const GameObject& target) const;
  bool isRunning(TweenId id) const;
  size_t count() const;

 private:
  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace engine
