/*
 * Works out an element's rectangle from its parent's and writes the resulting pivot position into
 * the Transform. Reading goes up: rect() needs the parent's rectangle, which needs the one above
 * it. Placing goes down, each element handing its rectangle to its children. Layout changes run
 * through changeLayout(), which first takes in any move made directly on the Transform, then
 * places the element and the layouts below it. Point queries use the inverse of the local-to-world
 * matrix.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

const RectTransform* RectTransform::parentRectTransform() const {
  const Transform* parent = transform().parent();
  if (!parent) return nullptr;
  // An empty reference is looked up again even under the same parent, so a layout added to it
  // later is found.
  if (parent != parentSeen_ || !parentLayout_) {
    parentSeen_ = parent;
    parentLayout_ = Ref<RectTransform>(parent->gameObject().getComponent<RectTransform>());
  }
  return parentLayout_.get();
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  // With no layout above, the parent counts as an empty rectangle at the origin: anchors then have
  // no effect and the size is just the size delta.
  return p ? p->rect() : Rect{};
}

glm::vec2 RectTransform::anchorReference(const Rect& parent) const {
  // The pivot also picks the point between the anchors: with a parent from -400 to 400, anchors 0
  // and 1 and pivot 0.25, the reference is -200.
  return parent.min + parent.size * glm::mix(anchorMin_, anchorMax_, pivot_);
}

Rect RectTransform::rectIn(const Rect& parent) const {
  // In a parent 800 wide, anchors 0.25 and 0.75 with a size delta of 20 give 800 * 0.5 + 20 = 420;
  // a pivot of 0.5 puts min at -210.
  const glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_ * size, size};
}

Rect RectTransform::rect() const {
  return rectIn(parentRect());
}

glm::vec2 RectTransform::anchoredPosition() const {
  return anchoredPositionIn(parentRect());
}

glm::vec2 RectTransform::anchoredPositionIn(const Rect& parent) const {
  const glm::vec2 local(transform().localPosition());
  // A position other than the one last placed means something else moved the Transform, and that
  // move wins: at local 130 with the reference at 100, the anchored position is 30.
  if (local != placedAt_) return local - anchorReference(parent);
  return anchored_;
}

void RectTransform::place() {
  placeIn(parentRect());
}

Rect RectTransform::placeIn(const Rect& parent) {
  // Must come before placedAt_ is overwritten, as the comparison with it reveals an outside move.
  anchored_ = anchoredPositionIn(parent);
  const glm::vec3 local = transform().localPosition();
  placedAt_ = anchorReference(parent) + anchored_;
  transform().setLocalPosition({placedAt_, local.z});
  return rectIn(parent);
}

void RectTransform::placeDescendants(const Rect& own) {
  // A child without a layout ends the walk on its branch.
  for (Transform* child : transform().children())
    if (auto* r = child->gameObject().getComponent<RectTransform>())
      r->placeDescendants(r->placeIn(own));
}

void RectTransform::changeLayout(auto&& change) {
  // The parent's rectangle does not depend on anything the change sets.
  const Rect parent = parentRect();
  // Read while the old anchors and pivot still hold, because a moved Transform is measured from
  // their reference point.
  anchored_ = anchoredPositionIn(parent);
  // Marks the current position as accounted for. Otherwise placeIn() could take it for an outside
  // move and override the anchored position that was kept or that change() sets.
  placedAt_ = glm::vec2(transform().localPosition());
  change();
  placeDescendants(placeIn(parent));
}

void RectTransform::setAnchorMin(glm::vec2 anchor) {
  changeLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::setAnchorMax(glm::vec2 anchor) {
  changeLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
  changeLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::setPivot(glm::vec2 pivot) {
  changeLayout([&] { pivot_ = pivot; });
}

void RectTransform::setSizeDelta(glm::vec2 sizeDelta) {
  if (sizeDelta == sizeDelta_) return;
  changeLayout([&] { sizeDelta_ = sizeDelta; });
}

void RectTransform::setAnchoredPosition(glm::vec2 position) {
  changeLayout([&] { anchored_ = position; });
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::horizontal ? 0 : 1;
  const float span = parentRect().size[i] * (anchorMax_[i] - anchorMin_[i]);
  glm::vec2 delta = sizeDelta_;
  // The delta is negative when the anchors span more than the wanted size: 300 inside a span of
  // 800 gives -500.
  delta[i] = size - span;
  setSizeDelta(delta);
}

void RectTransform::set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  changeLayout([&] {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchored_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
  });
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  const Rect r = rect();
  const glm::mat4 m = transform().localToWorldMatrix();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
  const glm::vec2 lo = r.min, hi = r.max();
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

bool RectTransform::worldToLocal(glm::vec2 world, const glm::mat4& m, glm::vec2& local) {
  // Only the plane matters: a scale of 0 along z must not make the element unreachable.
  const glm::mat2 axes{glm::vec2(m[0]), glm::vec2(m[1])};
  const float det = glm::determinant(axes);
  // A determinant near 0 means the axes have collapsed and cannot be inverted; local is left
  // unwritten.
  if (std::abs(det) < 1e-8f) return false;
  local = glm::inverse(axes) * (world - glm::vec2(m[3]));
  return true;
}

bool RectTransform::worldToLocal(glm::vec2 world, glm::vec2& local) const {
  return worldToLocal(world, transform().localToWorldMatrix(), local);
}

bool RectTransform::containsWorldPoint(glm::vec2 world, const glm::mat4& localToWorld) const {
  glm::vec2 local;
  return worldToLocal(world, localToWorld, local) && rect().contains(local);
}

bool RectTransform::containsWorldPoint(glm::vec2 world) const {
  return containsWorldPoint(world, transform().localToWorldMatrix());
}

bool RectTransform::screenToLocal(glm::vec2 screenPixel, glm::vec2& local) const {
  const Canvas* c = canvas();
  if (!c) return false;
  return worldToLocal(c->screenToCanvas(screenPixel), local);
}

Canvas* RectTransform::canvas() const {
  const uint64_t version = engine().hierarchyVersion();
  // A search that found no canvas is not repeated until the hierarchy version moves, but a canvas
  // that has since gone triggers a new one at once.
  if (version != canvasVersion_ || (canvasFound_ && !canvas_)) {
    // The walk continues to the root and overwrites earlier finds, which leaves the outermost
    // canvas.
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
      if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    canvas_ = Ref<Canvas>(found);
    canvasFound_ = found != nullptr;
    canvasVersion_ = version;
  }
  return canvas_.get();
}

}  // namespace engine::ui
