// A picture of creature models in a grid of cells, each beside its animal button: the fixture of
// the icon and skin sheets. On top of a drawing test it sets up the camera, one light, the UI
// canvas and the racer's animator the models follow, and places buttons and models by the
// picture's pixels (from the top left):
//
//   class Sheet : public CreatureSheet {
//    protected:
//     Sheet() : CreatureSheet(1200, 720) {}
//     void SetUp() override {
//       CreatureSheet::SetUp();
//       if (IsSkipped() || HasFatalFailure()) return;
//       Stage(kBackground, {{30, 20, 0}, glm::vec4(0.55f), glm::vec4(0.55f)});
//     }
//   };
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/race/Animals.h"
#include "game/race/models/ModelControllers.h"
#include "tests/support/DrawingTest.h"

class CreatureSheet : public DrawingTest {
 protected:
  static constexpr float kDepth = 10;  // the models' distance from the camera

  struct Lighting {
    glm::vec3 angles;
    glm::vec4 color, ambient;
  };

  using DrawingTest::DrawingTest;

  void Stage(const glm::vec4& background, const Lighting& lighting) {
    auto& view = engine_->createObject("Camera").addComponent<engine::Camera>();
    view.setBackgroundColor(background);
    view.setFog(100, 200);
    auto& light = engine_->createObject("Light").addComponent<engine::Light>();
    light.transform().setLocalEulerAngles(lighting.angles);
    light.setColor(lighting.color);
    light.setAmbient(lighting.ambient);
    canvas_ = &engine::ui::createCanvas(*engine_, "Canvas");
    canvas_->getComponent<engine::ui::CanvasScaler>()->setReferenceResolution({width_, height_});
    racer_ = &engine_->createObject("Racer").addComponent<engine::Animator>();
    racer_->setController(&models::RacerController());
    racer_->setBool("Idle", true);
  }

  // The creature's button, its plate and its picture, centred on a pixel.
  void PlaceButton(Animals animal, glm::vec2 centre, float size) {
    const glm::vec2 at(centre.x, height_ - centre.y);
    for (const char* sprite : {"button", AnimalName(animal).data()}) {
      engine::GameObject& picture = engine_->createObject(sprite, &canvas_->transform());
      picture.addComponent<engine::ui::RectTransform>().set(glm::vec2(0), glm::vec2(0),
                                                            glm::vec2(0.5f), at, {size, size});
      auto& image = picture.addComponent<engine::ui::Image>();
      image.setSprite(sprite);
      image.setPreserveAspect(true);
    }
  }

  // A model (under its holder) seen from the side and a little from the front, casting no shadow,
  // its larger side scaled to a number of pixels and centred on a pixel.
  void Fit(engine::GameObject& holder, glm::vec2 centre, float size) {
    holder.transform().setLocalEulerAngles({0, 115, 0});
    engine::Bounds box;
    bool first = true;
    for (engine::Renderer* r : holder.getComponentsInChildren<engine::Renderer>()) {
      r->setCastShadow(false);
      const engine::Bounds b = r->bounds();
      if (first) box = b;
      box.encapsulate(b.min);
      box.encapsulate(b.max);
      first = false;
    }
    const float perPixel = 2 * kDepth * std::tan(glm::radians(30.0f)) / height_;
    const float fit = size * perPixel / std::max({box.size().x, box.size().y, 0.01f});
    const glm::vec3 at((centre.x - width_ / 2.0f) * perPixel,
                       (height_ / 2.0f - centre.y) * perPixel, kDepth);
    holder.transform().setLocalScale(glm::vec3(fit));
    holder.transform().setPosition(at - fit * (box.center() - holder.transform().position()));
  }

  // Draws after two frames, so that every model stands in its pose.
  engine::Image DrawSheet(const std::string& name = "") {
    engine_->runFrames(2);
    return draw(name);
  }

  engine::GameObject* canvas_ = nullptr;
  engine::Animator* racer_ = nullptr;
};
