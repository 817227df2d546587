#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

// Hidden elements are neither drawn nor hit, so they are placed when they show again. own is t's
// rectangle (empty when t has no layout), which its children are placed in.
void placeTree(Transform& t, const Rect& own) {
  for (Transform* child : t.children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* r = child->gameObject().getComponent<RectTransform>();
    placeTree(*child, r ? r->placeIn(own) : Rect{});
  }
}

}  // namespace

const CanvasScaler* Canvas::scaler() const {
  // New components change their tree's version; a destroyed scaler reads as absent.
  const uint64_t version = gameObject().treeVersion();
  if (version != scalerVersion_ || (scalerFound_ && !scaler_)) {
    CanvasScaler* found = getComponent<CanvasScaler>();
    scaler_ = Ref<CanvasScaler>(found);
    scalerFound_ = found != nullptr;
    scalerVersion_ = version;
  }
  return scaler_.get();
}

float Canvas::scaleFactor() const {
  const CanvasScaler* s = scaler();
  if (!s) return 1;
  return s->scaleFactor(glm::vec2(engine().system<Screen>().size()));
}

glm::vec2 Canvas::size() const {
  return glm::vec2(engine().system<Screen>().size()) / scaleFactor();
}

void Canvas::layout() {
  const glm::vec2 extent = size();
  // Rect changes place their own subtrees at once; what is left for here is a new screen size and
  // objects shown or moved under new parents since the last pass, within the canvas's own tree.
  const uint64_t version = gameObject().treeVersion();
  if (extent == laidOutExtent_ && version == laidOutVersion_) return;
  laidOutExtent_ = extent;
  auto* root = getComponent<RectTransform>();
  if (root) {
    if (root->anchorMin() != glm::vec2(0) || root->anchorMax() != glm::vec2(0) ||
        root->pivot() != glm::vec2(0.5f) || root->sizeDelta() != extent ||
        root->anchoredPosition() != extent * 0.5f)
      root->set({0, 0}, {0, 0}, {0.5f, 0.5f}, extent * 0.5f, extent);
  }
  placeTree(transform(), root ? root->rect() : Rect{});
  laidOutVersion_ = gameObject().treeVersion();
}

void Canvas::onEnable() {
  engine().system<UiSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
  engine().system<UiSystem>().removeCanvas(*this);
}

}  // namespace engine::ui
