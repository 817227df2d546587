// Implemented by UI components that react to a click: a press and a release on the same object.
#pragma once

namespace engine::ui {

struct PointerEventData;

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& data) = 0;
};

}  // namespace engine::ui
