// Implemented by UI components that react when a pointer leaves them.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void onPointerExit(PointerEventData& data) = 0;
};

}  // namespace engine::ui
