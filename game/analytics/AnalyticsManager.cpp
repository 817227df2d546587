/*
 * Turns static calls from the game into records or direct calls on the analytics suite. Waking the
 * singleton hooks up the event priority and the pause listener, then sends the game start. The
 * Fire methods keep no state here, so what an event carries depends on its arguments and the
 * record's defaults.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using Suite = engine::AnalyticsSuite;
using Level = Suite::Level;
using LevelEventType = Suite::LevelEventType;

// Looks the suite up through the current engine at each call, because the static Fire methods have
// no instance to ask.
Suite& suite() {
  return engine::Engine::current().system<Suite>();
}

}  // namespace

void AnalyticsManager::OnAwake() {
  engine::Engine& e = engine();
  // The priority comes from the suite's remote settings, so it is read now if the suite is ready
  // and otherwise from its initialized event. The handlers capture nothing and call static
  // methods, so they do not depend on this object.
  if (e.system<Suite>().isInitialized()) {
    SetWhitelistPriorityLevel();
  } else {
    e.system<Suite>().initializedEvent().add([] { SetWhitelistPriorityLevel(); });
  }
  // Only going into pause is reported; a resume sends nothing from here, so one run can send
  // several game ends after a single start.
  e.addAppPauseListener([](bool paused) {
    if (paused) FireGameEnded();
  });
  // Sent without waiting for the suite's initialized event, so it can go out before the priority
  // level is set.
  FireGameStart();
}

void AnalyticsManager::SetWhitelistPriorityLevel() {
  const std::string text = suite().remoteSettings().getString(kWhitelistSetting, "P2");
  int level = 2;
  // Exactly two characters are accepted: "P4" gives '4' - '0' = 4, while "P10", "p4" and an empty
  // text fall to the warning and keep level 2.
  if (text.size() == 2 && text[0] == 'P' && text[1] >= '0' && text[1] <= '5') {
    level = text[1] - '0';
  } else {
    engine::Log::warning("Remote setting \"" + std::string(kWhitelistSetting) + "\" is \"" + text +
                         "\", none of P0 to P5: P2 is used");
  }
  // The check above keeps the number within 0 to 5 before it is cast to the enum.
  suite().setWhitelistPriorityLevel(static_cast<Suite::Priority>(level));
}

void AnalyticsManager::FireGameStart() {
  suite().gameStart();
}

void AnalyticsManager::FireGameEnded() {
  suite().gameEnd();
}

void AnalyticsManager::FireLevelStart(int levelNum, int score, bool isTutorial) {
  Level level;
  level.level = levelNum;
  level.score = score;
  level.tutorial = isTutorial;
  suite().levelStart(level);
}

void AnalyticsManager::FireLevelComplete(int levelNum, bool isTutorial,
                                         const std::optional<Reward>& reward) {
  Level level;
  level.eventType = LevelEventType::inGame;
  level.level = levelNum;
  level.tutorial = isTutorial;
  // An empty optional is passed on as it is, so a level completed without a reward needs no
  // separate path.
  level.reward = reward;
  suite().levelComplete(level);
}

void AnalyticsManager::FireLevelFail(int levelNum, bool isTutorial) {
  Level level;
  level.eventType = LevelEventType::inGame;
  level.level = levelNum;
  level.tutorial = isTutorial;
  suite().levelFail(level);
}

void AnalyticsManager::FireLevelUp(const std::string& levelUpName,
                                   const std::optional<Reward>& reward) {
  suite().levelUp(levelUpName, reward);
}

void AnalyticsManager::FireInterstitialShow(const std::string& placement,
                                            const std::string& network) {
  suite().interstitialShow(placement, network);
}

void AnalyticsManager::FireRewardVideoShow(const std::string& placement,
                                           const std::string& network) {
  suite().rewardedShow(placement, network);
}

void AnalyticsManager::FireInterstitialClick(const std::string& placement,
                                             const std::string& network) {
  suite().interstitialClick(placement, network);
}

void AnalyticsManager::FireRewardVideoClick(const std::string& placement,
                                            const std::string& network) {
  suite().rewardedClick(placement, network);
}

void AnalyticsManager::FireInterstitialLoadFail(const std::string& reason) {
  suite().interstitialLoadFail(reason);
}

void AnalyticsManager::FireInterstitialShowFail(const std::string& reason) {
  suite().interstitialShowFail(reason);
}

void AnalyticsManager::FireRewardVideoLoadFail(const std::string& reason) {
  suite().rewardedLoadFail(reason);
}

void AnalyticsManager::FireRewardVideoShowFail(const std::string& reason) {
  suite().rewardedShowFail(reason);
}

void AnalyticsManager::FireRewardVideoCollect(const std::string& placement,
                                              const nlohmann::json& reward) {
  suite().rewardedCollect(placement, reward);
}

void AnalyticsManager::FireMissionCompleted(const std::string& rewardName,
                                            const std::string& rewardType, int amount) {
  // The braces fill the reward by position: name, type, amount. The first two are both strings, so
  // swapping them would still compile.
  suite().missionCompleted({rewardName, rewardType, amount});
}

void AnalyticsManager::FireSkillUpgraded(const std::string& skillName, int skillLevel,
                                         const std::string&) {
  suite().skillUpgraded(skillName, skillLevel);
}

void AnalyticsManager::FireEconomyEvent(const std::string& purchaseName, int amount,
                                        const std::string&) {
  Suite::Economy economy;
  economy.purchaseName = purchaseName;
  economy.spent = {{"gold", "currency", amount}};
  // Copies the list just filled, so spent must be set first; an amount of 300 gives one gold item
  // of 300 in each list.
  economy.received = economy.spent;
  economy.location = "General";
  economy.receipt = Suite::ReceiptStatus::unknown;
  suite().economy(economy);
}
