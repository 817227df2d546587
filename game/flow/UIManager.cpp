/*
 * Drives the race screens from the state of GameManager, Player and Wallet. The start method sets
 * up the upgrade offers, the progress range and the coin label, and update then moves the slider.
 * The race's end, the tutorial trigger and the buttons call the On... methods, which switch panels
 * and start tweens. OnAnimateButton and OnCompleteTutorial form a pair: the first pauses and locks
 * the button row, the second releases both.
 */
#include "game/flow/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/SkinManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/progression/UpgradePrices.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr int kDebugGold = 9999999;
constexpr int kMostSkins = 2;  // an animal owning more skins gets no further offer
// Chance per button of a free offer, compared with one random draw.
constexpr float kFreeOfferShare = 0.7f;
constexpr glm::vec3 kRestScale{0.75f};
constexpr glm::vec3 kCurrentScale{1.05f};

// The target of the panels' opening tween: x and y grow to 1 while z keeps its present value.
glm::vec3 FlatScale(const engine::GameObject& panel) {
  return {1, 1, panel.transform().localScale().z};
}

}  // namespace

engine::Ref<UIManager> UIManager::Instance() {
  return LazyInstance(instance);
}

// Levels 1 to 3 give 2 animals, level 4 gives 4 / 2 + 1 = 3 and level 27 gives 14. Any number
// outside 1 to 27, zero and negatives included, gives the full count.
int UIManager::EligibleAnimalCount(int levelCounter) {
  if (levelCounter >= 1 && levelCounter <= 27) return std::max(2, levelCounter / 2 + 1);
  return kAnimalCount;
}

void UIManager::start() {
  GameManager& game = *GameManager::Instance();
  upgradePanel->setActive(!game.isBonusLevel);

  // Must be zero before OnCheckUpgradeButton, which only adds to it; the test after that call
  // hides the panel when no animal was counted.
  animalSkinLevelCounter = 0;
  animalLevels = StoredSettings::GetIntArrayInRange(StoredKeys::AnimalSkinLevel, 0,
                                                    static_cast<int>(animalUpgradeButtons.size()),
                                                    0, UpgradeManager::kMaxLevel);
  OnCheckUpgradeButton(EligibleAnimalCount(game.levelCounter));
  if (animalSkinLevelCounter == 0) upgradePanel->setActive(false);

  currentLevel->setText(std::to_string(game.levelCounter));
  // Widened before the addition, so the largest int level number does not overflow.
  nextLevel->setText(std::to_string(static_cast<long long>(game.levelCounter) + 1));

  // The slider works in world z: it begins at the player's starting position and ends at the
  // finish line. A bonus course leaves the maximum as it was.
  _Slider->setMinValue(Player::Instance()->transform().position().z);
  if (!game.isBonusLevel)
    _Slider->setMaxValue(LevelFinishManager::Instance()->transform().position().z);

  DrawUpgradePrices();

  if (const engine::Ref<Wallet> wallet = Wallet::Instance()) {
    // Debug gold is loaded only while no balance is stored, so an existing one is kept.
    if (game.isDebugMode && !engine::Prefs::hasKey(StoredKeys::Gold)) wallet->Load(kDebugGold);
    // Captures the label instead of this and tests it on each call, so a balance change after the
    // label is gone writes nothing.
    wallet->Follow([label = goldText](int balance) {
      if (label) label->setText(std::to_string(balance));
    });
  }

  if (engine::Prefs::hasKey(StoredKeys::ApplyGDPR)) privacyButton->gameObject().setActive(true);
}

void UIManager::update() {
  // With no current player the slider keeps its last value.
  if (const Player* player = Player::Current()) _Slider->setValue(player->transform().position().z);
}

// Each button gets one draw for free or paid, and a paid one a second draw for the amount: kStep
// times a number from the first or the next range, depending on whether the animal has a level
// above 0. An animal without a stored level counts as not upgraded.
void UIManager::DrawUpgradePrices() {
  engine::Random& random = engine().random();
  animalPrice.clear();
  for (size_t i = 0; i < animalUpgradeButtons.size(); ++i) {
    const bool free = random.value() < kFreeOfferShare;
    const bool upgraded = i < animalLevels.size() && animalLevels[i] != 0;
    using P = UpgradePrices;
    const int price = free ? 0
                           : P::kStep * (upgraded ? random.range(P::kNextLow, P::kNextHigh)
                                                  : random.range(P::kFirstLow, P::kFirstHigh));
    // Stored before the label check, so animalPrice keeps one entry per button and its indexes
    // match animalUpgradeButtons even where a label is absent.
    animalPrice.push_back(price);
    if (i >= animalUpgradePrice.size() || !animalUpgradePrice[i]) continue;
    engine::ui::Text& label = *animalUpgradePrice[i];
    label.setText(free ? "Free" : std::to_string(price));
    engine::Transform* icons = label.transform().parent();
    // Child 1 is shown for a free offer, child 0 for a coin price; a parent with fewer than two
    // children is left alone.
    if (icons && icons->childCount() > 1) icons->child(free ? 1 : 0).gameObject().setActive(true);
  }
}

void UIManager::OnTapToStart() {
  mainPagePanel->setActive(false);
  upgradePanel->setActive(false);
  // A bonus course is steered by the touch pad, so the race HUD stays hidden and the coin display
  // stays as it is.
  if (GameManager::Instance()->isBonusLevel) {
    touchPad->setActive(true);
    return;
  }
  inGame->setActive(true);
  goldGO->setActive(false);
}

void UIManager::OnRaceComplete(bool isWin, const std::string& primaryText,
                               const std::string& secondaryText) {
  inGame->setActive(false);
  GameManager& game = *GameManager::Instance();
  if (isWin) {
    game.OnLevelCompleted();
    goldGO->setActive(true);
    levelComplete->setActive(true);
    LevelComplete& result = *LevelComplete::Instance();
    // Every death costs a star: none leaves 3, two leave 1. It has to be set before Animate
    // starts.
    result.totalAnimateStars = 3 - Player::Instance()->deadCounter;
    startRoutine(result.Animate());
    engine::tween::scale(*levelComplete, FlatScale(*levelComplete), 0.4f);
    return;
  }
  game.OnLevelFail();
  gameOverPrimaryText->setText(primaryText);
  gameOverSecondaryText->setText(secondaryText);
  gameover->setActive(true);
  // Runs on unscaled time, so the panel still opens if the game's time is stopped.
  engine::tween::scale(*gameover, FlatScale(*gameover), 0.45f).setIgnoreTimeScale();
}

void UIManager::OnTransformPlayer(const std::string& creatureName) {
  Player::Instance()->OnChangeCreatrue(creatureName);
}

// The old button is released before the new one is locked. If both are the same button, this order
// leaves it locked, as the current animal's button should be.
void UIManager::OnButtonClick(engine::ui::Button& button) {
  if (currentAnimalButton) {
    currentAnimalButton->setInteractable(true);
    engine::tween::scale(currentAnimalButton->gameObject(), kRestScale, 0.5f);
  }
  currentAnimalButton = button;
  button.setInteractable(false);
  engine::tween::scale(button.gameObject(), kCurrentScale, 0.5f);
}

void UIManager::OnCompleteTutorial() {
  if (!isTutorial) return;
  GameManager::UnPauseGame();
  isTutorial = false;
  // The ping-pong tween has no end of its own and stops at whatever scale it had reached, so it is
  // cancelled first and the scale then set by hand.
  if (activeButton) {
    engine::tween::cancelAll(*activeButton);
    activeButton->transform().setLocalScale({1.01f, 1.01f, 0});
  }
  handImage->setActive(false);
  tutorialText->gameObject().setActive(false);
  for (const auto& button : animalButtons)
    if (button) button->setInteractable(true);
}

// Everything animated here ignores the time scale, because the method ends by pausing the race.
// OnCompleteTutorial undoes the pause, the hand and the button lock.
void UIManager::OnAnimateButton(engine::ui::Button& button) {
  engine::Transform& hand = handImage->transform();
  hand.setLocalScale(glm::vec3(1));
  handImage->setActive(true);
  hand.setParent(&button.transform(), true);
  activeButton = button.gameObject();
  engine::tween::scale(button.gameObject(), glm::vec3(1), 0.3f)
      .setLoopPingPong()
      .setIgnoreTimeScale();
  // Set after the hand has become the button's child, so the offset is measured from that button.
  if (auto* rect = handImage->getComponent<engine::ui::RectTransform>())
    rect->setAnchoredPosition({60, -100});
  tutorialText->gameObject().setActive(true);
  // Leaves the wanted button as the only one that can be pressed.
  for (const auto& other : animalButtons)
    if (other) other->setInteractable(other == &button);
  GameManager::PauseGame();
}

void UIManager::OnUnlockNewAnimal() {
  unlockEffect->gameObject().setActive(true);
  unlockEffect->play();
  watchVideoButton->setActive(false);
}

// An index outside animalUpgradeButtons throws from at() before the burst is created. The burst
// removes itself after 3 seconds.
void UIManager::OnAnimateAnimalPopup(int index) {
  if (auto audio = AudioManager::Instance()) audio->Play("Combo3");
  engine::GameObject& button = *animalUpgradeButtons.at(index);
  engine::GameObject& burst = upgradeEffectTemplate.instantiate(engine());
  burst.transform().setParent(&mainCanvas->transform(), true);
  burst.transform().setLocalScale(glm::vec3(50));
  burst.transform().setPosition(button.transform().position() + glm::vec3(0, 25, 0));
  burst.setActive(true);
  engine().destroy(burst, 3);
  startRoutine(DeactiveAnimalPopup(index));
}

// Waits a frame, then folds the button to zero width and back. The second tween's delay equals the
// first one's length, so they run in turn and take 0.5 seconds together.
engine::Routine UIManager::DeactiveAnimalPopup(int index) {
  co_await engine::NextFrame{};
  engine::GameObject& button = *animalUpgradeButtons.at(index);
  engine::tween::scaleX(button, 0, 0.25f);
  engine::tween::scaleX(button, 1, 0.25f).setDelay(0.25f);
}

// Walks the first length animals in the order the sequence introduces them, capped at the order's
// size. Animals without skin data, or with more than two unlocked skins, are passed over; the rest
// are checked and counted. Without a sequence or a SkinManager the counter stays unchanged.
void UIManager::OnCheckUpgradeButton(int length) {
  const GameManager& game = *GameManager::Instance();
  auto skins = SkinManager::Instance();
  if (!game._SequenceManager || !skins) return;
  const auto& order = game._SequenceManager->animalOrder;
  const int count = std::min(length, static_cast<int>(order.size()));
  for (int i = 0; i < count; ++i) {
    const int animal = static_cast<int>(order[i]);
    if (animal >= static_cast<int>(skins->_SkinData.size())) continue;
    if (skins->_SkinData[animal].unlockSkin.size() > kMostSkins) continue;
    skins->CheckSkin(animal);
    ++animalSkinLevelCounter;
  }
}

void UIManager::OnCheckAnimalSkin() {
  OnCheckUpgradeButton(EligibleAnimalCount(GameManager::Instance()->levelCounter));
}

// The claim button grows for 2 seconds, and the option to decline appears only after 3, once that
// growth is over.
void UIManager::OnCompleteBonusLevel() {
  bonusLevelPanel->setActive(true);
  engine::tween::scale(*bonusLevelPanel, glm::vec3(1), 0.75f);
  engine::tween::scale(*bonusClaim, glm::vec3(1.25f), 2);
  startRoutine(ShowBonusLossIt());
}

engine::Routine UIManager::ShowBonusLossIt() {
  co_await engine::WaitForSeconds{3};
  bonusLossIt->setActive(true);
}

void UIManager::OnAnimateBonusLevelTitle() {
  titleBg->setActive(true);
  // The bonus course's title takes the place of the start page's title and tagline.
  if (!mainPagePanel) return;
  for (const char* name : {"Title", "Subtitle"})
    if (engine::Transform* label = mainPagePanel->transform().find(name))
      label->gameObject().setActive(false);
}
