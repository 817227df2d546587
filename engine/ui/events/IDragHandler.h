// Implemented by UI components that can be dragged; called for every move of the drag.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void onDrag(PointerEventData& data) = 0;
};

}  // namespace engine::ui
