/*
 * Pays out coins and skins after a level or a bonus course, and reports claims and revives to the
 * event services. A bonus visit starts by storing a flag and restarting; it ends in a claim or a
 * refusal, and both go through OnBonusLossIt, which clears the flag and moves the stored course
 * and skin on to the next ones. The claim therefore has to read the stored skin index before that
 * call. Payouts change the wallet at once, while the timed routines handle the coin animation, the
 * sounds and a later save.
 */
#include "game/flow/GameManager.h"

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AppServices.h"
#include "engine/services/Attribution.h"
#include "engine/services/Configuration.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"
#include "engine/tween/Tweens.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/core/Wallet.h"
#include "game/flow/UIManager.h"
#include "game/progression/CoinAnimator.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/SkinManager.h"
#include "game/settings/AudioManager.h"

namespace {

using engine::Prefs;

constexpr int kBonusReward = 3000;
constexpr int kBonusCourses = 3;
constexpr int kBonusSkinAnimals = 10;  // Leopard to Gorilla

// The configuration value holding the attribution token of the test event.
constexpr std::string_view kTestAttributionToken = "attribution_token_test";

// Sends one happening to both services: the design event carries its details in a colon-separated
// path, the product event in a separate value.
void Report(engine::Engine& engine, const std::string& designEvent, const std::string& name,
            const std::string& value) {
  engine.system<engine::DesignEvents>().designEvent(designEvent);
  engine.system<engine::ProductEvents>().customEvent(name, value);
}

void Play(std::string_view sound) {
  if (auto audio = AudioManager::Instance()) audio->Play(sound);
}

// The next of count values after a stored one, wrapping to 0; a stored value outside the range
// starts the cycle again.
int NextInCycle(int stored, int count) {
  // With a count of 3, 0 gives 1, 1 gives 2 and 2 gives 0; a stored -1 or 7 gives 0 too.
  return stored >= 0 && stored < count - 1 ? stored + 1 : 0;
}

// The level just completed: OnLevelCompleted has already moved the index on.
std::optional<std::string> ClaimedAnimal(const GameManager& game) {
  // A levelManager of 4 names the animal of record 3. At 0 the index is -1, so there is no animal
  // and the callers send no event.
  const int index = game.levelManager - 1;
  if (!game._SequenceManager || index < 0 ||
      index >= static_cast<int>(game._SequenceManager->_Levels.size())) {
    engine::Log::warning("GameManager: no level record " + std::to_string(index) +
                         " to name the claimed animal");
    return std::nullopt;
  }
  return std::string(AnimalName(game._SequenceManager->_Levels[index].animalToUnlock));
}

}  // namespace

void GameManager::ReviveOnGameOver(int LevelNo, Animals name) {
  engine::Log::info("Revive On GameOver");
  const std::string animal(AnimalName(name));
  const std::string level = std::to_string(LevelNo);
  Report(engine(), "ReviveOnGameOverRV:" + animal + ":" + level, "ReviveOnGameOverRV",
         ParseEventValues({{"Name", animal}, {"LevelNo", level}}));
}

void GameManager::ClaimAnimal() {
  const auto animal = ClaimedAnimal(*this);
  if (!animal) return;
  engine::Log::info("Claim-------------------------------------------------->" + *animal);
  Report(engine(), "AnimalClaimedRV:" + *animal, "AnimalClaimedRV", *animal);
}

void GameManager::LoseClaimAnimal() {
  const auto animal = ClaimedAnimal(*this);
  if (!animal) return;
  engine::Log::info("lose claim");
  Report(engine(), "LoseAnimalClaimed:" + *animal, "LoseAnimalClaimed", *animal);
}

// Joins the pairs in the order given and logs the result. Name with Bull and LevelNo with 4 become
// "Name=Bull;LevelNo=4;", with a semicolon after the last pair as well; an empty list gives an
// empty text.
std::string GameManager::ParseEventValues(
    const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text;
  for (const auto& [key, value] : values) text += key + "=" + value + ";";
  engine::Log::info(text);
  return text;
}

void GameManager::DoubleCoinReward() {
  LevelComplete& result = *LevelComplete::Instance();
  const int earned = result.currentGold;
  // Hidden before anything is paid, so the button cannot be pressed again for the same result.
  result.doubleCoinButton->setActive(false);
  result.coinText->setText("+" + std::to_string(earned * coinMultiplier));
  result.paidMultiplier = coinMultiplier;
  KALDOR::CoinAnimator::Instance()->AnimateCoins();
  // Adds the extra shares alone, taking the first as already credited: 50 earned at a multiplier
  // of 3 shows "+150" and adds 100 here.
  Wallet::Instance()->Add(earned * (coinMultiplier - 1));
  startRoutine(result.CoinSpawn());
  startRoutine(DelayOperation());
}

void GameManager::DoubleCoinsClaim(int) {}

void GameManager::OnPlayBonusLevel() {
  // Stored ahead of the restart, so that what runs after it can already read the flag.
  StoredSettings::SetBool(StoredKeys::IsBonusLevel, true);
  OnRestartGame();
}

void GameManager::BonusClaimReward() {
  isBonusLevel = false;
  // The skin, the reward and the bonus states are stored as one step: a claim is never replayed
  // nor half paid.
  Prefs::Batch batch;
  // An index without skin data costs the player the skin but not the coins: it is logged and the
  // reward below is still paid.
  if (isBonusSkinUnlock) {
    const int animal = Prefs::getInt(StoredKeys::BonusSkinIndex, 0);
    SkinManager& skins = *SkinManager::Instance();
    if (animal >= 0 && animal < static_cast<int>(skins._SkinData.size())) {
      skins.UpgradeSkin(animal, skins._SkinData[animal].upgradeSkinIndex);
    } else {
      engine::Log::warning("GameManager: no bonus skin for animal " + std::to_string(animal));
    }
  }

  Wallet& wallet = *Wallet::Instance();
  wallet.Add(kBonusReward);
  wallet.Save();
  UIManager& ui = *UIManager::Instance();
  StoredSettings::SetBool(StoredKeys::IsBonusComplete, true);

  PopupOkButton->setActive(true);
  ui.bonusLossIt->setActive(false);
  ui.bonusClaim->setActive(false);
  ui.bonusClaimContinue->setActive(true);
  ui.claimText->setActive(true);
  for (auto* effect : {ui.claimAnimalBackEffect.get(), ui.claimAnimalFrontEffect.get()}) {
    if (!effect) continue;
    effect->gameObject().setActive(true);
    effect->play();
  }
  engine::tween::punchScale(*ui.skinBundle, glm::vec3(1.35f), 0.25f);
  ui.coinSpawnArea->transform().setPosition(ui.coinBundle->transform().position() +
                                            glm::vec3(75, 75, 0));
  startRoutine(CoinSpawn());
  startRoutine(BonusDelayOperation());
  // Has to come after the skin upgrade, because it advances BonusSkinIndex; called earlier, it
  // would make the claim unlock the next animal's skin. It also runs while the batch above is
  // still open.
  OnBonusLossIt();
}

void GameManager::OnBonusLossIt() {
  const int course = Prefs::getInt(StoredKeys::BonusLevel, 0);
  const int skin = Prefs::getInt(StoredKeys::BonusSkinIndex, 0);
  Prefs::Batch batch;
  StoredSettings::SetBool(StoredKeys::IsBonusLevel, false);
  StoredSettings::SetBool(StoredKeys::IsBonusComplete, true);
  // A stored course out of range was played as course 0, so course 1 comes next.
  const int played = course >= 0 && course < kBonusCourses ? course : 0;
  // Course 1 is followed by 2, and 2 by 0. A stored 9 counts as 0 and so gives 1; passed to
  // NextInCycle directly it would give 0 and repeat the course just played.
  Prefs::setInt(StoredKeys::BonusLevel, NextInCycle(played, kBonusCourses));
  // The skins run on their own cycle of ten, so 9 is followed by 0, and an index out of range also
  // restarts at 0.
  Prefs::setInt(StoredKeys::BonusSkinIndex, NextInCycle(skin, kBonusSkinAnimals));
}

// UIManager is looked up after the wait rather than held across it.
engine::Routine GameManager::DelayTapTopPlay() {
  co_await engine::WaitForSeconds{2.25f};
  UIManager::Instance()->tapToPlayButton->setActive(true);
}

// Saves the wallet and punches the coin counter 2.25 seconds after the payout, leaving the coin
// animation time to play first.
engine::Routine GameManager::DelayOperation() {
  co_await engine::WaitForSeconds{2.25f};
  UIManager& ui = *UIManager::Instance();
  Wallet::Instance()->Save();
  engine::tween::punchScale(ui.goldText->gameObject(), glm::vec3(1.3f), 0.4f);
  Play("IncCoin");
}

// Waits for the whole of DelayOperation, so a bonus claim saves the wallet a second time after the
// save made in BonusClaimReward.
engine::Routine GameManager::BonusDelayOperation() {
  co_await DelayOperation();
}

// Starts the coin animation once and plays ten sounds over it, 0.085 seconds apart. With the
// opening 0.1 seconds the routine lasts about 0.95 seconds.
engine::Routine GameManager::CoinSpawn() {
  co_await engine::WaitForSeconds{0.1f};
  KALDOR::CoinAnimator::Instance()->AnimateCoins();
  for (int i = 0; i < 10; ++i) {
    Play("CoinSpawn");
    co_await engine::WaitForSeconds{0.085f};
  }
}

void GameManager::Notification(const std::string& message) {
  engine::GameObject* canvas = engine().find("MainGameCanvas");
  engine::GameObject& toast =
      _notificationTemplate.instantiate(engine(), canvas ? &canvas->transform() : nullptr);
  if (auto* text = toast.getComponentInChildren<engine::ui::Text>(true)) text->setText(message);
  // The toast outlives its clip by half a second: a 2 second clip removes it after 2.5 seconds.
  // Without an animator the length stays 0 and it goes after 0.5 seconds.
  float length = 0;
  if (auto* animator = toast.getComponent<engine::Animator>())
    length = animator->clipLength("Notification");
  engine().destroy(toast, length + 0.5f);
}

void GameManager::OpenDebugger() {
  engine().system<engine::AdMediation>().showMediationDebugger();
}

void GameManager::OnRedirectToLink(const std::string& link) {
  engine().system<engine::AppServices>().openUrl(link);
}

// Sends two events in a row, one under the token held in the configuration and one under a fixed
// name.
void GameManager::TestAttribution() {
  auto& attribution = engine().system<engine::Attribution>();
  const std::string token = engine().system<engine::Configuration>().get(kTestAttributionToken);
  engine::Log::info("TestAttribution: event token " + token);
  attribution.trackEvent(token);
  engine::Log::info("TestAttribution: test_event");
  attribution.trackEvent("test_event");
}
