#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// A canvas under another canvas is drawn as part of the outer one.
bool isRoot(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

}  // namespace

void UiSystem::addCanvas(Canvas& canvas) {
  removeCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_)
    if (Canvas* canvas = c.get(); canvas && isRoot(*canvas)) out.push_back(canvas);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return out;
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
