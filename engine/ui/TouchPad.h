// An on-screen steering pad: a drag that starts on it sets a named axis ("Horizontal" unless told
// otherwise) to the horizontal distance from where the drag started divided by the range, clamped
// to -1..1; letting go (or hiding the pad) sets it back to 0. The axis is read with getAxis or
// through Input::axis.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IInitializePotentialDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine::ui {

class TouchPad : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler {
 public:
  // The named axis of the current engine's input, 0 when there is no engine.
  static float getAxis(std::string_view name);

  const std::string& axisName() const { return axisName_; }
  void setAxisName(std::string name);
  // Drag distance, in the pad's own units, that gives a full deflection.
  float range() const { return range_; }
  void setRange(float range) { range_ = range > 0 ? range : 1; }
  float value() const { return value_; }

  void onPointerDown(PointerEventData& data) override;
  void onPointerUp(PointerEventData& data) override;
  void onInitializePotentialDrag(PointerEventData& data) override;
  void onDrag(PointerEventData& data) override;
  void onDisable() override;

 private:
  void setValue(float value);
  void release();

  std::string axisName_ = "Horizontal";
  float range_ = 150;
  float value_ = 0;
  std::optional<int> pointer_;
  glm::vec2 start_{0};
};

}  // namespace engine::ui
