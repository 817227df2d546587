// Implemented by UI components that react when a drag of them ends.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
