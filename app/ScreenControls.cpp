/*
 * Finds a button's centre in pixels and raycasts there through the UI event system, so whatever is
 * drawn on top decides whether a tap reaches the button.
 */
#include "app/ScreenControls.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

bool tapReaches(engine::Engine& engine, const engine::ui::Button& button) {
  auto* rect = button.getComponent<engine::ui::RectTransform>();
  engine::ui::EventSystem* events = engine::ui::EventSystem::current(engine);
  if (!rect || !rect->canvas() || !events) return false;
  engine::ui::Graphic* hit = events->raycast(buttonCentre(button));
  if (!hit) return false;
  const engine::Transform& top = hit->transform();
  const engine::Transform& own = button.transform();
  // A label or icon inside the button may be hit instead of the button itself.
  return &top == &own || top.isChildOf(own);
}

// The button needs a RectTransform on a canvas, which tapReaches checks beforehand.
glm::vec2 buttonCentre(const engine::ui::Button& button) {
  const auto* rect = button.getComponent<engine::ui::RectTransform>();
  const auto corners = rect->worldCorners();
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f * rect->canvas()->scaleFactor();
}
