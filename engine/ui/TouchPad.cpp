/*
 * Turns one pointer's horizontal drag into a virtual axis value on the engine's Input. pointer_
 * names the finger in charge from press to release, and start_ is where it landed in the pad's own
 * coordinates.
 */
#include "engine/ui/TouchPad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float TouchPad::getAxis(std::string_view name) {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<Input>().axis(name) : 0.0f;
}

void TouchPad::setAxisName(std::string name) {
  // Zeroes the old axis while axisName_ still names it; otherwise it would stay deflected.
  release();
  axisName_ = std::move(name);
}

void TouchPad::setValue(float value) {
  value_ = std::clamp(value, -1.0f, 1.0f);
  engine().system<Input>().setVirtualAxis(axisName_, value_);
}

void TouchPad::release() {
  pointer_.reset();
  if (value_ != 0) setValue(0);
}

void TouchPad::onPointerDown(PointerEventData& data) {
  // A second finger is ignored while the first holds the pad.
  if (pointer_) return;
  const RectTransform* rect = getComponent<RectTransform>();
  glm::vec2 local;
  if (!rect || !rect->screenToLocal(data.position, local)) return;
  pointer_ = data.pointerId;
  start_ = local;
  setValue(0);
}

void TouchPad::onInitializePotentialDrag(PointerEventData& data) {
  data.useDragThreshold = false;
}

void TouchPad::onDrag(PointerEventData& data) {
  // An empty pointer_ equals no id, so drags without an accepted press stop here.
  if (pointer_ != data.pointerId) return;
  const RectTransform* rect = getComponent<RectTransform>();
  glm::vec2 local;
  if (!rect || !rect->screenToLocal(data.position, local)) return;
  // With a range of 150, 75 units right gives 0.5 and 300 gives 2, clamped to 1.
  setValue((local.x - start_.x) / range_);
}

void TouchPad::onPointerUp(PointerEventData& data) {
  if (pointer_ == data.pointerId) release();
}

void TouchPad::onDisable() {
  release();
}

}  // namespace engine::ui
