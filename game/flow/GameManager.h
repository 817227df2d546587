// The level flow controller: runs one attempt at a level from the scene load to the end of the
// race. It reads the stored counters, has the level (or a bonus course) assembled, starts the race
// on the player's tap, records completion and failure, levels up the opponents, runs the bonus
// visit and the rewards that belong to the level flow, and reloads the scene for the next attempt.
// Its operations live in several files by concern: assembly (GameManagerAssembly.cpp), the level
// flow (GameManager.cpp) and the rewards and reports (GameManagerRewards.cpp).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/flow/Environments.h"
#include "game/flow/FinishEvent.h"
#include "game/flow/SequenceManager.h"
#include "game/flow/TrackManager.h"
#include "game/race/Animals.h"

class UpgradeManager;
class TOSManager;

class GameManager : public engine::Component {
 public:
  // The finish notification, raised when the player's run ends in a game over.
  static inline FinishEvent OnGameFinish;
  bool isDebugMode = false;
  static inline engine::Ref<GameManager> instance;
  static engine::Ref<GameManager> Instance();
  // The instance or nullptr, for per-frame checks that read it on the spot and keep nothing.
  static GameManager* Current();

  // Level assembly inputs and outputs.
  KALDOR::SequenceManager* _SequenceManager = nullptr;
  glm::vec3 initialPos{0};
  std::vector<TrackManager> _TrackManager;          // indexed by Animals value
  std::vector<KALDOR::Environments> _Environments;  // indexed by EnvironmentType value
  std::shared_ptr<engine::Material> track;
  std::shared_ptr<engine::Material> sideTracks;
  engine::Ref<engine::Camera> _Camera;
  engine::Ref<engine::GameObject> finishLine;

  bool isLevelComplete = false;
  bool isGameStart = false;
  engine::Ref<engine::GameObject> levels;
  engine::Ref<engine::GameObject> bonusLevels;
  int levelCounter = 1;
  int levelManager = 0;
  engine::Ref<engine::GameObject> cloud;
  engine::Ref<engine::GameObject> tapToPlay;
  engine::Ref<engine::GameObject> balloon;
  std::string giantAnimal = "Elephant";
  engine::Ref<UpgradeManager> _Enemy1UpgradeManager;
  engine::Ref<UpgradeManager> _Enemy2UpgradeManager;
  engine::Template _notificationTemplate;
  bool isBonusLevel = false;
  bool isBonusSkinUnlock = false;
  int attemptNum = 1;
  int coinMultiplier = 1;
  engine::Ref<TOSManager> tosManager;
  int tempAnimalIndex = 0;
  engine::Ref<engine::GameObject> PopupOkButton;

  // Assembly (GameManagerAssembly.cpp).
  void SetLevel();
  void SetBonusLevel();

  // Level flow (GameManager.cpp).
  // Stored counters out of range (a damaged or edited file) are repaired once, logged and stored:
  // the index wrapped as the levels repeat, the level number at least 1.
  void RepairStoredCounters();
  void OnTapToStart();
  void OnLevelCompleted();
  void OnLevelupEnemy();
  void OnLevelFail();
  void OnRestartGame();
  static void PauseGame();
  static void UnPauseGame();
  static void InvokeOnGameFinish();
  void ReviveCountDown();
  void PlayerDecreaseSlider(float value);
  void PlayerCounterDown(float value);
  void OnChangeLevel(int levelIndex);
  void OnChangeDebugMode(bool on);

  // The player's animal upgrades on the start page (GameManagerUpgrades.cpp).
  // The press of upgrade button index: a coin purchase, or a free offer's rewarded video.
  void UpgradeAnimal(int index);
  // The free upgrade's video paid.
  void OnAnimalUpgraded();
  // Reports a free upgrade request.
  void UpgradeAnimal(const std::string& animalName, int animalSkin);

  // Rewards, reports and tools (GameManagerRewards.cpp).
  void ReviveOnGameOver(int LevelNo, Animals name);
  void ClaimAnimal();
  void LoseClaimAnimal();
  static std::string ParseEventValues(
      const std::vector<std::pair<std::string, std::string>>& values);
  void DoubleCoinReward();
  void DoubleCoinsClaim(int levelNumber);
  void OnPlayBonusLevel();
  void BonusClaimReward();
  void OnBonusLossIt();
  void Notification(const std::string& message);
  void OpenDebugger();
  void OnRedirectToLink(const std::string& link);
  void TestAttribution();

  engine::Routine DelayTapTopPlay();
  engine::Routine DelayOperation();
  engine::Routine BonusDelayOperation();
  engine::Routine CoinSpawn();

  void awake() override;
  void start() override;
};
