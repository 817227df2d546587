// What the event system knows about one pointer while it delivers an event: where it is, where it
// was pressed, and which objects it pressed, drags and hovers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0};  // window pixels from the bottom-left corner
  glm::vec2 delta{0};     // since the previous event of this pointer
  glm::vec2 pressPosition{0};
  Ref<GameObject> pointerEnter;     // the object under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press (and may get the click)
  Ref<GameObject> rawPointerPress;  // the object that was under the pointer at the press
  Ref<GameObject> pointerDrag;      // the object that the pointer drags, or may drag
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag begins once the pointer has moved this far from the press; handlers preparing a drag
  // may turn that off to drag from the first move.
  bool useDragThreshold = true;
};

}  // namespace engine::ui
