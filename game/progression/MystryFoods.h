// The mystery food's picture on the feeding screen, played by its animator: the bool "Feed" starts
// the eating animation, whose events call PlaySound ("MystryFood") and OnEatFood (the food has
// been eaten). While the animation runs the picture rises to the animal and shrinks away.
#pragma once

#include <glm/vec2.hpp>

#include "engine/anim/NamedOperations.h"
#include "engine/core/Engine.h"

class MystryFoods : public engine::Component, public engine::NamedOperations {
 public:
  static constexpr const char* kEatState = "Eat";

  glm::vec2 restPosition{0};  // the picture's place on its button
  glm::vec2 flight{0, 560};   // how far it travels by the end of the animation

  void PlaySound();
  void OnEatFood();

  void awake() override;
  void update() override;
};
