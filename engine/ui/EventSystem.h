// Delivers the frame's pointer events to the UI. Every frame it lays the canvases out, then for
// each press, move and release finds the top-most raycast target under the pointer (later siblings
// and higher canvas orders on top) and calls the handlers of that object or its nearest parent
// that has them: down, up, click (down and up on the same object), enter, exit and drags. It also
// keeps the selected object (a pressed control, or nothing after a press on empty space).
// One per scene; a second one stays idle until the first is gone.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Graphic;

class EventSystem : public Component {
 public:
  // The event system in charge of this engine's UI, nullptr when none.
  static EventSystem* current(Engine& engine);

  // Pixels a pointer must move from its press before a drag begins.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

  GameObject* selected() const { return selected_.get(); }
  // Sends deselect to the old selection and select to the new one.
  void setSelected(GameObject* object);

  // The top-most raycast target under a window pixel (bottom-left origin), nullptr for none.
  Graphic* raycast(glm::vec2 screenPixel) const;
  // Whether a pointer that is down or hovering is over a raycast target.
  bool isPointerOverUi(int pointerId) const;

  // Delivers one pointer event at once; the frame's events go through here.
  void process(const PointerEvent& event);

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void press(PointerEventData& data, GameObject* hit);
  void move(PointerEventData& data, GameObject* hit);
  void release(PointerEventData& data, GameObject* hit);
  void hover(PointerEventData& data, GameObject* hit);
  void layoutCanvases();
  bool inCharge() const;
  Graphic* hitIn(Transform& t, const glm::mat4& parentToWorld, glm::vec2 world) const;
  // The object's graphic as getComponent finds it, remembered for the raycasts to come until the
  // hierarchy changes (new components and destroyed objects change it) or the one found goes.
  Graphic* graphicOf(const GameObject& object) const;

  struct FoundGraphic {
    Ref<Graphic> graphic;
    bool found = false;
  };

  float dragThreshold_ = 10;
  Ref<GameObject> selected_;
  std::map<int, PointerEventData> pointers_;
  std::map<int, std::vector<Ref<GameObject>>> hovered_;
  mutable std::unordered_map<const GameObject*, FoundGraphic> graphics_;
  mutable uint64_t graphicsVersion_ = ~uint64_t{0};  // none looked for yet
};

}  // namespace engine::ui
