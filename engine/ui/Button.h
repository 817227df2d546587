// A control that calls its click listeners when it is pressed and released under the pointer,
// while it is interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IPointerClickHandler.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<>& onClick() { return onClick_; }
  // Clicks it as a tap would (keys and game pads use this); nothing while not interactable.
  void press();

  void onPointerClick(PointerEventData& data) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace engine::ui
