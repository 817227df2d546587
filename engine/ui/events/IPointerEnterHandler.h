// Implemented by UI components that react when a pointer comes over them.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void onPointerEnter(PointerEventData& data) = 0;
};

}  // namespace engine::ui
