// Implemented by draggable UI components that prepare a drag when they are pressed.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
