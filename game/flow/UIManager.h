// The screen layer of a race: the start page, the in-race HUD with the row of animal buttons, the
// progress bar, the coin balance, the game-over panel with the continue offer, the bonus course
// panels and the animal tutorial hint. Rebuilt with every scene load.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/AnimalButtonManager.h"
#include "game/flow/UnlockManager.h"
#include "game/race/Animals.h"

class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> instance;
  static engine::Ref<UIManager> Instance();

  engine::Ref<engine::GameObject> mainPagePanel;
  engine::Ref<engine::GameObject> inGame;
  engine::Ref<engine::GameObject> levelComplete;
  engine::Ref<engine::GameObject> watchVideoButton;
  engine::Ref<engine::GameObject> gameover;
  engine::Ref<engine::GameObject> rewardButton;
  engine::Ref<engine::GameObject> animalUnlockPopup;
  engine::Ref<engine::GameObject> goldGO;
  engine::Ref<engine::GameObject> upgradePanel;
  engine::Ref<engine::GameObject> mainCanvas;
  engine::Ref<engine::GameObject> debugLevelPanel;
  engine::Ref<engine::GameObject> tryAgainButton;
  engine::Ref<engine::GameObject> touchPad;
  engine::Ref<engine::ui::Text> currentLevel;
  engine::Ref<engine::ui::Text> nextLevel;
  engine::Ref<engine::ui::Text> goldText;
  engine::Ref<engine::ui::Text> countDownText;
  engine::Ref<engine::ui::Image> countDownFill;
  engine::Ref<engine::ui::Text> gameOverPrimaryText;
  engine::Ref<engine::ui::Text> gameOverSecondaryText;
  engine::Ref<engine::ParticleSystem> unlockEffect;
  engine::Template upgradeEffectTemplate;
  engine::Ref<engine::ui::Button> currentAnimalButton;
  engine::Ref<engine::ui::Button> privacyButton;
  std::vector<engine::Ref<engine::ui::Button>>
      animalButtons;                                      // indexed by Animals value, 15 entries
  std::vector<AnimalButtonManager> _AnimalButtonManager;  // indexed by level index
  engine::Ref<engine::ui::Slider> _Slider;
  std::vector<engine::Ref<engine::GameObject>> animalUpgradeButtons;  // per Animals value
  std::vector<engine::Ref<engine::ui::Text>> animalUpgradePrice;
  std::vector<int> animalPrice;
  int animalSkinLevelCounter = 0;
  std::vector<int> animalLevels;
  std::vector<UnlockManager> _UnlockManager;  // per Animals value
  engine::Ref<engine::GameObject> tapToPlayButton;
  engine::Ref<engine::GameObject> vornDebugger;
  engine::Ref<engine::GameObject> bonusLevelPlayPopup;
  engine::Ref<engine::GameObject> bonusLevelPanel;
  engine::Ref<engine::ui::Image> animalSkin;
  engine::Ref<engine::GameObject> coinBundle;
  engine::Ref<engine::GameObject> skinBundle;
  engine::Ref<engine::GameObject> bonusLossIt;
  engine::Ref<engine::GameObject> bonusClaim;
  engine::Ref<engine::GameObject> claimText;
  engine::Ref<engine::GameObject> bonusClaimContinue;
  engine::Ref<engine::ParticleSystem> claimAnimalBackEffect;
  engine::Ref<engine::ParticleSystem> claimAnimalFrontEffect;
  engine::Ref<engine::GameObject> coinSpawnArea;
  engine::Ref<engine::GameObject> titleBg;
  Animals _AnimalTutorial = Animals::Leopard;
  engine::Ref<engine::ui::Text> tutorialText;
  engine::Ref<engine::GameObject> activeButton;
  engine::Ref<engine::GameObject> handImage;
  bool isTutorial = false;

  void OnTapToStart();
  void OnRaceComplete(bool isWin, const std::string& primaryText, const std::string& secondaryText);
  // The transformation request of the animal buttons and the revive.
  void OnTransformPlayer(const std::string& creatureName);
  void OnButtonClick(engine::ui::Button& button);
  void OnCompleteTutorial();
  void OnUnlockNewAnimal();
  void OnAnimateAnimalPopup(int index);
  void OnCheckUpgradeButton(int length);
  void OnCheckAnimalSkin();
  void OnCompleteBonusLevel();
  void OnAnimateBonusLevelTitle();
  // Points the tutorial hand at a button and pauses the race (the tutorial trigger's step).
  void OnAnimateButton(engine::ui::Button& button);
  // How many animals of the sequence's animal order get upgrade offers at a level number.
  static int EligibleAnimalCount(int levelCounter);

  engine::Routine DeactiveAnimalPopup(int index);
  engine::Routine ShowBonusLossIt();

  void start() override;
  void update() override;

 private:
  // Draws every upgrade button's price: free for a video, or a coin price.
  void DrawUpgradePrices();
};
