// Implemented by UI components that react when a pointer is pressed on them.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& data) = 0;
};

}  // namespace engine::ui
