// Pointer events as listener lists, for controls that are not buttons: a hold-to-open control
// listens to down and up, a rich text listens to clicks. Being a handler of every kind, it takes
// every event of its object (and of children without handlers of their own).
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerClickHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace engine::ui {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  enum class Type {
    pointerDown,
    pointerUp,
    pointerClick,
    pointerEnter,
    pointerExit,
    beginDrag,
    drag,
    endDrag
  };

  UiEvent<PointerEventData&>& on(Type type) { return events_[static_cast<int>(type)]; }

  void onPointerDown(PointerEventData& d) override { on(Type::pointerDown).invoke(d); }
  void onPointerUp(PointerEventData& d) override { on(Type::pointerUp).invoke(d); }
  void onPointerClick(PointerEventData& d) override { on(Type::pointerClick).invoke(d); }
  void onPointerEnter(PointerEventData& d) override { on(Type::pointerEnter).invoke(d); }
  void onPointerExit(PointerEventData& d) override { on(Type::pointerExit).invoke(d); }
  void onBeginDrag(PointerEventData& d) override { on(Type::beginDrag).invoke(d); }
  void onDrag(PointerEventData& d) override { on(Type::drag).invoke(d); }
  void onEndDrag(PointerEventData& d) override { on(Type::endDrag).invoke(d); }

 private:
  std::array<UiEvent<PointerEventData&>, 8> events_;
};

}  // namespace engine::ui
