// The engine's UI bookkeeping: the enabled canvases in draw order and the event system that
// delivers pointer events to them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;
class EventSystem;

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  // Enabled outermost canvases by ascending sorting order (ties: the one enabled first), so the
  // top-most comes last. Worked out again only when canvases come or go, the hierarchy changes
  // or a sorting order does; the list holds until the next call, so copy it to walk it while
  // showing, hiding or moving UI.
  const std::vector<Canvas*>& canvases() const;

  // The first enabled event system is the one in charge; others wait.
  bool claimEventSystem(EventSystem& system);
  void releaseEventSystem(EventSystem& system);
  EventSystem* eventSystem() const { return eventSystem_.get(); }

 private:
  // What the last list of roots rests on: each enabled canvas, the canvas above it that keeps it
  // from being a root (absent for a root) and, for a root, its sorting order.
  struct Seen {
    Ref<Canvas> canvas;
    bool root = true;
    Ref<Canvas> outer;
    int order = 0;
  };
  bool rootsHold() const;

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<EventSystem> eventSystem_;
  mutable std::vector<Canvas*> roots_;
  mutable std::vector<Seen> seen_;
  mutable uint64_t rootsVersion_ = 0;
  mutable bool rootsKnown_ = false;
};

}  // namespace engine::ui
