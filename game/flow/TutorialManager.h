// The tutorial trigger at the start of a tutorial segment: the first time the player racer enters
// it as another creature, the race pauses and the HUD points at the button of the creature the
// segment needs.
#pragma once

#include "engine/core/Component.h"
#include "game/race/Animals.h"

class TutorialManager : public engine::Component {
 public:
  Animals _AnimalTutorial = Animals::Leopard;
  bool isTriggered = false;

  void onTriggerEnter(engine::Collider& other) override;
};
