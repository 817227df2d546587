// The layout of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle the element hangs from), a pivot (the element's own origin, as a fraction of its size),
// an anchored position (pivot relative to the anchors) and a size delta (size beyond the anchors'
// span). It places the object's Transform, so tweens that move, turn or scale the object move the
// element; world positions are in canvas units, y up. Scale and rotation apply to drawing and hit
// tests.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { horizontal, vertical };

  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;

  void setAnchorMin(glm::vec2 anchor);
  void setAnchorMax(glm::vec2 anchor);
  void setAnchors(glm::vec2 min, glm::vec2 max);
  void setPivot(glm::vec2 pivot);
  void setSizeDelta(glm::vec2 sizeDelta);
  void setAnchoredPosition(glm::vec2 position);
  // Sets the size along one axis, keeping the anchors.
  void setSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors, pivot, position and size in one go, e.g. for builders.
  void set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
           glm::vec2 sizeDelta);

  // The element's rectangle in its own space, the pivot at the origin.
  Rect rect() const;
  glm::vec2 size() const { return rect().size; }

  // Corners in world (canvas) units: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> worldCorners() const;
  // A world point in the element's own space; false when the element is squashed flat.
  bool worldToLocal(glm::vec2 world, glm::vec2& local) const;
  bool containsWorldPoint(glm::vec2 world) const;
  // The same with the element's local-to-world matrix at hand (walks over many elements have).
  static bool worldToLocal(glm::vec2 world, const glm::mat4& localToWorld, glm::vec2& local);
  bool containsWorldPoint(glm::vec2 world, const glm::mat4& localToWorld) const;
  // A window pixel (bottom-left origin) in the element's own space, through its canvas.
  bool screenToLocal(glm::vec2 screenPixel, glm::vec2& local) const;

  // The outermost canvas at or above this element (it decides the scale), nullptr when none.
  Canvas* canvas() const;

  // Moves the Transform to where the anchors put it inside the parent's current rectangle. Layout
  // passes call it top-down before drawing and hit tests.
  void place();
  // The same inside the parent's rectangle as a top-down pass already has it; returns this
  // element's rectangle, for the pass to hand on to the children.
  Rect placeIn(const Rect& parent);

  void awake() override { place(); }

 private:
  const RectTransform* parentRectTransform() const;
  // Each rectangle depends on all those above it: these take the parent's as worked out once.
  Rect parentRect() const;
  Rect rectIn(const Rect& parent) const;
  glm::vec2 anchorReference(const Rect& parent) const;
  glm::vec2 anchoredPositionIn(const Rect& parent) const;
  void changeLayout(auto&& change);
  void placeDescendants(const Rect& own);

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100};
  // The anchored position as last placed, and the local position it was placed at: a Transform
  // moved since (by a tween, or by a reparent that kept the world pose) defines a new one.
  glm::vec2 anchored_{0};
  glm::vec2 placedAt_{0};
  // The parent's layout, looked up again when the parent changes or loses it.
  mutable const Transform* parentSeen_ = nullptr;
  mutable Ref<RectTransform> parentLayout_;
  // The outermost canvas, looked up again when the hierarchy changes (moves and new components
  // move its version) or the canvas found goes.
  mutable Ref<Canvas> canvas_;
  mutable bool canvasFound_ = false;
  mutable uint64_t canvasVersion_ = ~uint64_t{0};  // none looked for yet
};

}  // namespace engine::ui
