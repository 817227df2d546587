// Implemented by UI components that react when they stop being the selected object.
#pragma once

namespace engine::ui {

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void onDeselect() = 0;
};

}  // namespace engine::ui
