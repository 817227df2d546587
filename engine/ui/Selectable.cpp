/*
 * Turns pointer and selection events into a tint on the target graphic. Handlers and setters
 * update their fields and then call applyState(), which derives the state afresh from the flags,
 * so no separate state has to be kept in step.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Selectable::setInteractable(bool interactable) {
  interactable_ = interactable;
  // Forgets a held press, so making the control interactable again does not show it as pressed.
  if (!interactable) pointerDown_ = false;
  applyState();
}

Graphic* Selectable::targetGraphic() const {
  if (!targetChosen_) {
    target_ = Ref<Graphic>(getComponent<Graphic>());
    // Set even when nothing was found: the lookup runs once, and a target explicitly set to
    // nullptr stays that way.
    targetChosen_ = true;
  }
  return target_.get();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
  // The old target would otherwise keep the tint of the last state.
  if (Graphic* old = targetGraphic(); old && old != graphic) old->setTint({1, 1, 1, 1});
  target_ = Ref<Graphic>(graphic);
  targetChosen_ = true;
  applyState();
}

void Selectable::setColors(const ColorBlock& colors) {
  colors_ = colors;
  applyState();
}

void Selectable::setTransition(Transition transition) {
  transition_ = transition;
  applyState();
}

// The order of the checks is the precedence: a press shows only while the pointer is inside, and a
// selected control does not show hovering.
Selectable::State Selectable::state() const {
  if (!interactable_) return State::disabled;
  if (pointerDown_ && pointerInside_) return State::pressed;
  if (selected_) return State::selected;
  if (pointerInside_) return State::highlighted;
  return State::normal;
}

void Selectable::applyState() {
  Graphic* target = targetGraphic();
  if (!target) return;
  if (transition_ == Transition::none) {
    target->setTint({1, 1, 1, 1});
    return;
  }
  Color tint = colors_.normal;
  switch (state()) {
    case State::normal:
      break;
    case State::highlighted:
      tint = colors_.highlighted;
      break;
    case State::pressed:
      tint = colors_.pressed;
      break;
    case State::selected:
      tint = colors_.selected;
      break;
    case State::disabled:
      tint = colors_.disabled;
      break;
  }
  target->setTint(tint * colors_.colorMultiplier);
}

void Selectable::onEnable() {
  applyState();
}

void Selectable::onDisable() {
  // Enabling it again must not bring back an old press, hover or selection.
  pointerDown_ = pointerInside_ = selected_ = false;
  applyState();
}

void Selectable::onPointerDown(PointerEventData&) {
  if (!interactable_) return;
  pointerDown_ = true;
  applyState();
}

void Selectable::onPointerUp(PointerEventData&) {
  pointerDown_ = false;
  applyState();
}

void Selectable::onPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  applyState();
}

void Selectable::onPointerExit(PointerEventData&) {
  pointerInside_ = false;
  applyState();
}

void Selectable::onSelect() {
  selected_ = true;
  applyState();
}

void Selectable::onDeselect() {
  selected_ = false;
  applyState();
}

}  // namespace engine::ui
