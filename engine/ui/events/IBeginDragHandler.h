// Implemented by UI components that react when a drag of them begins.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
