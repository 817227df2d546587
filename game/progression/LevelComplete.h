// The result screen of a won race: stars, the coin reward with its multiplier, the progress towards
// the next animal and its unlock. One per scene load.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LevelComplete : public engine::Component {
 public:
  static inline engine::Ref<LevelComplete> instance;
  static engine::Ref<LevelComplete> Instance();

  engine::Ref<engine::GameObject> doubleCoinButton;
  engine::Ref<engine::ui::Text> coinText;
  // The decline control of the unlocked animal.
  engine::Ref<engine::GameObject> loseText;
  // The claim video has paid on this screen.
  bool isClaim = false;
  int totalAnimateStars = 0;
  int currentGold = 0;

  engine::Routine Animate();
  // Launches the coin flight and its sounds.
  engine::Routine CoinSpawn();
};
