// Implemented by UI components that react when the pointer that pressed them is released.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& data) = 0;
};

}  // namespace engine::ui
