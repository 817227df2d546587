/*
 * Poses the mystery food's picture afresh in each update from its animator's progress and passes
 * the animation's two named operations on to the audio and food managers.
 */
#include "game/progression/MystryFoods.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/FoodManager.h"
#include "game/settings/AudioManager.h"

void MystryFoods::awake() {
  registerOperation("PlaySound", [this] { PlaySound(); });
  registerOperation("OnEatFood", [this] { OnEatFood(); });
}

void MystryFoods::PlaySound() {
  if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) audio->Play("MystryFood");
}

void MystryFoods::OnEatFood() {
  if (const engine::Ref<FoodManager> food = FoodManager::Instance()) food->OnMysteryFoodEaten();
}

void MystryFoods::update() {
  auto* animator = getComponent<engine::Animator>();
  auto* rect = getComponent<engine::ui::RectTransform>();
  if (!animator || !rect) return;
  const bool eating = animator->isInState(kEatState);
  // Outside the eating state t is 0, which puts the picture back at rest and full size. Halfway, t
  // = 0.5 gives half the flight and scale 0.7.
  const float t = eating ? std::clamp(animator->normalizedTime(), 0.0f, 1.0f) : 0;
  rect->setAnchoredPosition(restPosition + flight * t);
  transform().setLocalScale(glm::vec3(1 - 0.6f * t));
}
