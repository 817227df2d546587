/*
 * Carries the level state from one scene load to the next through the stored counters. On load,
 * awake reads and repairs them and sets up either a bonus course or a level, then start prepares
 * the start page and OnTapToStart begins the race. OnLevelCompleted and OnLevelFail store the new
 * counters, and OnRestartGame reloads the scene, where the next awake reads them.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/VornSuiteAnalytics.h"
#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/flow/HudLink.h"
#include "game/flow/LevelAssembly.h"
#include "game/flow/UIManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/Player.h"
#include "game/scenes/GameScenes.h"
#include "game/settings/AudioManager.h"
#include "game/settings/TOSManager.h"

namespace {

using engine::Prefs;

constexpr int kBonusEvery = 4;

// The level numbers at which each opponent gets one animal upgrade. Every creature appears twice,
// so it ends at the top level.
struct EnemyLevelUp {
  int levelCounter;
  Animals first;
  Animals second;
};

// Each level number stands in one row only, which lets OnLevelupEnemy stop at the first match. The
// first animal is for opponent 1, the second for opponent 2.
constexpr std::array<EnemyLevelUp, 16> kEnemyLevelUps{{
    {4, Animals::Leopard, Animals::Elephant},
    {9, Animals::Leopard, Animals::Elephant},
    {5, Animals::Shark, Animals::Leopard},
    {10, Animals::Shark, Animals::Leopard},
    {6, Animals::Elephant, Animals::Shark},
    {11, Animals::Elephant, Animals::Shark},
    {14, Animals::Bird, Animals::Monkey},
    {20, Animals::Bird, Animals::Monkey},
    {15, Animals::Snake, Animals::Bird},
    {21, Animals::Snake, Animals::Bird},
    {16, Animals::Monkey, Animals::Snake},
    {22, Animals::Monkey, Animals::Snake},
    {25, Animals::Spider, Animals::Bull},
    {29, Animals::Spider, Animals::Bull},
    {26, Animals::Bull, Animals::Spider},
    {30, Animals::Bull, Animals::Spider},
}};

// Stored counts stop at the top of the range instead of wrapping to negative numbers.
int SaturatingIncrement(int count) {
  return count < INT_MAX ? count + 1 : count;
}

// Index 0 needs its own test because 0 % 4 is also 0; 4, 8 and 12 qualify.
bool IsBonusIndex(int levelManager) {
  return levelManager > 0 && levelManager % kBonusEvery == 0;
}

void Play(std::string_view sound) {
  if (auto audio = AudioManager::Instance()) audio->Play(sound);
}

void Vibrate(engine::HapticPreset preset) {
  if (auto audio = AudioManager::Instance()) audio->OnVibrate(preset);
}

}  // namespace

engine::Ref<GameManager> GameManager::Instance() {
  return LazyInstance(instance);
}

GameManager* GameManager::Current() {
  return LazyInstancePointer(instance);
}

void GameManager::awake() {
  engine().setTargetFrameRate(60);
  levelManager = Prefs::getInt(StoredKeys::LevelManager, 0);
  levelCounter = Prefs::getInt(StoredKeys::LevelCounter, 1);
  // Must run before the index is used below, since both the bonus checks and the level setup
  // depend on it.
  RepairStoredCounters();
  for (engine::Transform* course : bonusLevels->transform().children())
    course->gameObject().setActive(false);

  const bool isBonusVisit = StoredSettings::GetBool(StoredKeys::IsBonusLevel);
  if (IsBonusIndex(levelManager) && !isBonusVisit &&
      !StoredSettings::GetBool(StoredKeys::IsBonusComplete)) {
    UIManager::Instance()->bonusLevelPlayPopup->setActive(true);
    StoredSettings::SetBool(StoredKeys::IsBonusComplete, false);
  }
  // Clears the flag on the index after a bonus one: reaching 5 resets it, so the popup can be
  // offered again at 8.
  if (levelManager % kBonusEvery == 1) StoredSettings::SetBool(StoredKeys::IsBonusComplete, false);

  // The stored visit flag alone is not enough: at index 5 it is ignored and the normal level is
  // set up.
  if (isBonusVisit && levelManager % kBonusEvery == 0) {
    SetBonusLevel();
  } else {
    SetLevel();
  }
  attemptNum = Prefs::getInt(StoredKeys::AttemptNum, 1);
}

void GameManager::RepairStoredCounters() {
  const int index = assembly::WrapLevelIndex(levelManager, KALDOR::SequenceManager::kLevelCount);
  const int number = std::max(levelCounter, 1);
  // Counters already in range leave here, so an ordinary load neither logs nor writes.
  if (index == levelManager && number == levelCounter) return;
  engine::Log::error("Stored level index " + std::to_string(levelManager) + " and level number " +
                     std::to_string(levelCounter) + " are out of range; repaired to " +
                     std::to_string(index) + " and " + std::to_string(number));
  levelManager = index;
  levelCounter = number;
  Prefs::Batch batch;
  Prefs::setInt(StoredKeys::LevelManager, levelManager);
  Prefs::setInt(StoredKeys::LevelCounter, levelCounter);
}

void GameManager::start() {
  // Ignores the time scale so that the hint keeps pulsing while game time is stopped.
  engine::tween::scale(*tapToPlay, glm::vec3(0.75f), 0.5f).setLoopPingPong().setIgnoreTimeScale();

  UIManager& ui = *UIManager::Instance();
  giantAnimal = hud::LevelOffers(Animals::Bull) ? "Bull" : "Elephant";

  // One turn about y at 2 (cloud) or 4.5 (balloon) degrees per second, for ever.
  if (engine().random().range(0, 2) == 0) {
    cloud->setActive(true);
    engine::tween::rotateAround(*cloud, {0, 1, 0}, 360, 180).setLoopRestart();
  } else {
    balloon->setActive(true);
    engine::tween::rotateAround(*balloon, {0, 1, 0}, 360, 80).setLoopRestart();
  }

  ui.vornDebugger->setActive(isDebugMode);

  if (levelCounter > 1) {
    tosManager->ShowTOS();
  } else {
    tosManager->AcceptTOS();
  }
}

void GameManager::OnTapToStart() {
  AnalyticsManager::FireLevelStart(levelCounter, 0, false);
  // Set before the UI and the player are told, so whatever they run already sees a started game.
  isGameStart = true;
  UIManager::Instance()->OnTapToStart();
  Player::Instance()->OnTapToStart();
  if (auto ads = AdManager::Instance()) ads->HideMREC();
  Vibrate(engine::HapticPreset::selection);
}

void GameManager::OnLevelCompleted() {
  Vibrate(engine::HapticPreset::success);
  Play("LevelComplete");
  constexpr int kLastLevel = KALDOR::SequenceManager::kLevelCount - 1;
  // After the last index play goes on at kLoopStart, while levelCounter keeps rising, so from then
  // on the number shown no longer follows from the index.
  levelManager =
      levelManager == kLastLevel ? KALDOR::SequenceManager::kLoopStart : levelManager + 1;
  AnalyticsManager::FireLevelComplete(levelCounter, false);
  // Compares the number of the level just finished, so it has to stay above the increment.
  if (levelCounter == VornSuiteAnalytics::kReviewAfterLevel)
    if (const engine::Ref<VornSuiteAnalytics> reviews = VornSuiteAnalytics::Instance())
      reviews->startRoutine(reviews->RequestReviews());
  levelCounter = SaturatingIncrement(levelCounter);
  // The index, the counter, the opponents' levels and the attempt are stored as one step.
  Prefs::Batch batch;
  Prefs::setInt(StoredKeys::LevelManager, levelManager);
  Prefs::setInt(StoredKeys::LevelCounter, levelCounter);
  AnalyticsManager::FireLevelUp(std::to_string(levelManager));
  // Needs the raised levelCounter: finishing level 3 makes it 4, and the row for 4 applies.
  OnLevelupEnemy();
  attemptNum = 1;
  Prefs::setInt(StoredKeys::AttemptNum, attemptNum);
}

void GameManager::OnLevelupEnemy() {
  for (const EnemyLevelUp& up : kEnemyLevelUps) {
    // With levelCounter at 5, opponent 1 gains a Shark upgrade and opponent 2 a Leopard upgrade; a
    // number without a row changes nothing.
    if (up.levelCounter != levelCounter) continue;
    if (_Enemy1UpgradeManager)
      _Enemy1UpgradeManager->UpgradeAnimal(static_cast<int>(up.first),
                                           std::string(StoredKeys::Enemy1AnimalSkinLevel));
    if (_Enemy2UpgradeManager)
      _Enemy2UpgradeManager->UpgradeAnimal(static_cast<int>(up.second),
                                           std::string(StoredKeys::Enemy2AnimalSkinLevel));
    return;
  }
}

void GameManager::OnLevelFail() {
  Vibrate(engine::HapticPreset::failure);
  Play("LevelFail");
  AnalyticsManager::FireLevelFail(levelCounter, false);
  attemptNum = SaturatingIncrement(attemptNum);
  // Stored right away because the field is lost with the scene; the next awake reads the count
  // back.
  Prefs::setInt(StoredKeys::AttemptNum, attemptNum);
}

void GameManager::OnRestartGame() {
  // PauseGame or ReviveCountDown may have left the scale at 0, so it is put back before the new
  // scene starts.
  engine().setTimeScale(1);
  engine().loadScene(scenes::kGameScene);
}

void GameManager::PauseGame() {
  engine::Engine::current().setTimeScale(0);
}

void GameManager::UnPauseGame() {
  engine::Engine::current().setTimeScale(1);
}

void GameManager::InvokeOnGameFinish() {
  OnGameFinish.invoke();
}

// Runs two tweens over the same five seconds, one from 1 to 0 for the dial and one from 5 to 0 for
// the seconds. Both ignore the time scale, because the last step stops game time and would freeze
// them. Game time stays stopped until other code, such as UnPauseGame or OnRestartGame, sets the
// scale back to 1.
void GameManager::ReviveCountDown() {
  engine::tween::value(gameObject(), 1, 0, 5).setIgnoreTimeScale().setOnUpdate([this](float value) {
    PlayerDecreaseSlider(value);
  });
  engine::tween::value(gameObject(), 5, 0, 5).setIgnoreTimeScale().setOnUpdate([this](float value) {
    PlayerCounterDown(value);
  });
  engine().setTimeScale(0);
}

void GameManager::PlayerDecreaseSlider(float value) {
  hud::ShowContinueDial(value);
}

void GameManager::PlayerCounterDown(float value) {
  hud::ShowContinueSeconds(value);
}

// Jumps to a level by storing its index and number, 6 and 7 for index 6, and reloading. The index
// is not checked here; RepairStoredCounters wraps one out of range during the next awake.
void GameManager::OnChangeLevel(int levelIndex) {
  {
    // The inner block ends the batch before the reload, so both values are written by the time the
    // new scene reads them.
    Prefs::Batch batch;
    Prefs::setInt(StoredKeys::LevelManager, levelIndex);
    Prefs::setInt(StoredKeys::LevelCounter, levelIndex + 1);
  }
  OnRestartGame();
}

// Changes the flag alone; start is where it decides whether vornDebugger is shown.
void GameManager::OnChangeDebugMode(bool on) {
  isDebugMode = on;
}
