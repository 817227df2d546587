// Implemented by UI components that react when they become the selected object.
#pragma once

namespace engine::ui {

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void onSelect() = 0;
};

}  // namespace engine::ui
