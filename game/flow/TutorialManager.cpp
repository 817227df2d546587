/*
 * Turns the player's first entry into a hint on the UIManager, which holds the race paused until
 * OnCompleteTutorial.
 */
#include "game/flow/TutorialManager.h"

#include <string>

#include "engine/physics/Collider.h"
#include "game/flow/UIManager.h"
#include "game/race/Player.h"

void TutorialManager::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player") || isTriggered) return;
  isTriggered = true;

  UIManager& ui = *UIManager::Instance();
  ui.isTutorial = true;
  ui._AnimalTutorial = _AnimalTutorial;
  // A racer already in this shape gets no hand and no pause, yet the trigger is spent.
  if (Player::Instance()->currentAnimal == _AnimalTutorial) return;

  ui.OnAnimateButton(*ui.animalButtons.at(static_cast<int>(_AnimalTutorial)));
  ui.tutorialText->setText("Tap To Turn Into " + std::string(AnimalName(_AnimalTutorial)));
}
