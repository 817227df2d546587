#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// A canvas under another canvas is drawn as part of the outer one: the nearest such, or nullptr
// for a root.
Canvas* outerCanvas(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return parent ? parent->gameObject().getComponentInParent<Canvas>() : nullptr;
}

}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
  removeCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
  rootsKnown_ = false;
}

// Which canvases are roots changes only with the hierarchy (moves, shown or hidden objects, new
// components, destroyed objects) or when an outer canvas goes; the order only with a sorting order.
bool UiSystem::rootsHold() const {
  if (!rootsKnown_ || rootsVersion_ != engine_.hierarchyVersion()) return false;
  for (const Seen& s : seen_) {
    const Canvas* canvas = s.canvas.get();
    if (!canvas) return false;
    if (s.root ? canvas->sortingOrder() != s.order : !s.outer) return false;
  }
  return true;
}

const std::vector<Canvas*>& UiSystem::canvases() const {
  if (rootsHold()) return roots_;
  roots_.clear();
  seen_.clear();
  for (const Ref<Canvas>& c : canvases_) {
    Canvas* canvas = c.get();
    if (!canvas) continue;
    Canvas* outer = outerCanvas(*canvas);
    seen_.push_back({c, outer == nullptr, Ref<Canvas>(outer), canvas->sortingOrder()});
    if (!outer) roots_.push_back(canvas);
  }
  std::stable_sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  rootsVersion_ = engine_.hierarchyVersion();
  rootsKnown_ = true;
  return roots_;
}

bool UiSystem::claimEventSystem(EventSystem& system) {
  if (eventSystem_ && eventSystem_.get() != &system) return false;
  eventSystem_ = Ref<EventSystem>(system);
  return true;
}

void UiSystem::releaseEventSystem(EventSystem& system) {
  if (eventSystem_.get() == &system) eventSystem_.reset();
}

}  // namespace engine::ui
