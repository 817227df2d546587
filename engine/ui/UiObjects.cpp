/*
 * Creates scene objects that carry a RectTransform from the start. createUiObject puts one under
 * the given parent, while createCanvas passes no parent and adds a scaler and a canvas with the
 * given sorting order.
 */
#include "engine/ui/UiObjects.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

GameObject& createUiObject(Engine& engine, std::string name, Transform* parent) {
  GameObject& object = engine.createObject(std::move(name), parent);
  object.addComponent<RectTransform>();
  return object;
}

GameObject& createCanvas(Engine& engine, std::string name, int sortingOrder) {
  GameObject& object = engine.createObject(std::move(name));
  object.addComponent<RectTransform>();
  object.addComponent<CanvasScaler>();
  object.addComponent<Canvas>().setSortingOrder(sortingOrder);
  return object;
}

}  // namespace engine::ui
