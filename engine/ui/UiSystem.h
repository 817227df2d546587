// The engine's UI bookkeeping: the enabled canvases in draw order and the event system that
// delivers pointer events to them.
#pragma once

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
  explicit UiSystem(Engine&) {}

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  // Enabled outermost canvases by ascending sorting order (ties: the one enabled first), so the
  // top-most comes last.
  std::vector<Canvas*> canvases() const;

  // The first enabled event system is the one in charge; others wait.
  bool claimEventSystem(EventSystem& system);
  void releaseEventSystem(EventSystem& system);
  EventSystem* eventSystem() const { return eventSystem_.get(); }

 private:
  std::vector<Ref<Canvas>> canvases_;
  Ref<EventSystem> eventSystem_;
};

}  // namespace engine::ui
