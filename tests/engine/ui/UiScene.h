// A test scene with one canvas on the reference 1080 x 1920 screen (one canvas unit per pixel)
// and an event system, with helpers to build elements and to press, drag and release pointers.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace test {

class UiScene {
 public:
  UiScene()
      : canvas(engine::ui::createCanvas(engine, "Canvas")),
        events(engine.createObject("EventSystem").addComponent<engine::ui::EventSystem>()) {}

  engine::Input& input() { return engine.system<engine::Input>(); }

  // An element with its pivot at `center` (canvas units) and the given size, anchored at the
  // parent's bottom-left corner.
  engine::GameObject& element(const std::string& name, glm::vec2 center, glm::vec2 size,
                              engine::Transform* parent = nullptr) {
    engine::GameObject& o =
        engine::ui::createUiObject(engine, name, parent ? parent : &canvas.transform());
    o.getComponent<engine::ui::RectTransform>()->set({0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
    return o;
  }

  // An element with an image that takes hits.
  engine::ui::Image& image(const std::string& name, glm::vec2 center, glm::vec2 size,
                           engine::Transform* parent = nullptr) {
    return element(name, center, size, parent).addComponent<engine::ui::Image>();
  }

  void down(glm::vec2 p, int id = 0) {
    input().pointerDown(id, p);
    engine.runFrame();
  }
  void move(glm::vec2 p, int id = 0) {
    input().pointerMove(id, p);
    engine.runFrame();
  }
  void up(glm::vec2 p, int id = 0) {
    input().pointerUp(id, p);
    engine.runFrame();
  }
  void tap(glm::vec2 p, int id = 0) {
    down(p, id);
    up(p, id);
  }

  engine::Engine engine;
  engine::GameObject& canvas;
  engine::ui::EventSystem& events;
};

}  // namespace test
