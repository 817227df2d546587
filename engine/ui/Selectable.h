// Base of the controls (buttons, sliders, input fields): whether the player can use it, and the
// colour tint its target graphic takes in each state: normal, highlighted (pointer over it),
// pressed, selected and disabled. A control that is not interactable still takes the pointer's
// hits, so nothing under it reacts, but it does nothing with them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/events/IDeselectHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"
#include "engine/ui/events/ISelectHandler.h"

namespace engine::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class State { normal, highlighted, pressed, selected, disabled };
  enum class Transition { none, colorTint };

  struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
  };

  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable);
  // The graphic that shows the state; by default the graphic on the control's own object.
  Graphic* targetGraphic() const;
  void setTargetGraphic(Graphic* graphic);
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& colors);
  Transition transition() const { return transition_; }
  void setTransition(Transition transition);

  State state() const;

  void onEnable() override;
  void onDisable() override;
  void onPointerDown(PointerEventData& data) override;
  void onPointerUp(PointerEventData& data) override;
  void onPointerEnter(PointerEventData& data) override;
  void onPointerExit(PointerEventData& data) override;
  void onSelect() override;
  void onDeselect() override;

 protected:
  void applyState();

 private:
  bool interactable_ = true;
  ColorBlock colors_;
  Transition transition_ = Transition::colorTint;
  mutable Ref<Graphic> target_;
  mutable bool targetChosen_ = false;
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  bool selected_ = false;
};

}  // namespace engine::ui
