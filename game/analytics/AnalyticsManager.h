// The analytics facade: each operation builds the publisher suite's record for one event and
// sends it. One instance lives for the whole run: created, it sends the game start and sets the
// suite's event priority from the remote settings once the suite is ready; every app pause sends
// a game ended. A copy in a later scene destroys itself and sends nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/services/AnalyticsSuite.h"
#include "game/core/Singleton.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  using Reward = engine::AnalyticsSuite::Reward;

  // The remote setting naming the suite's event priority level, "P0" to "P5".
  static constexpr std::string_view kWhitelistSetting = "whitelist_priority_level";

  static void FireGameStart();
  static void FireGameEnded();
  static void FireLevelStart(int levelNum, int score, bool isTutorial);
  static void FireLevelComplete(int levelNum, bool isTutorial,
                                const std::optional<Reward>& reward = std::nullopt);
  static void FireLevelFail(int levelNum, bool isTutorial);
  static void FireLevelUp(const std::string& levelUpName,
                          const std::optional<Reward>& reward = std::nullopt);
  static void FireInterstitialShow(const std::string& placement, const std::string& network);
  static void FireRewardVideoShow(const std::string& placement, const std::string& network);
  static void FireInterstitialClick(const std::string& placement, const std::string& network);
  static void FireRewardVideoClick(const std::string& placement, const std::string& network);
  static void FireInterstitialLoadFail(const std::string& reason);
  static void FireInterstitialShowFail(const std::string& reason);
  static void FireRewardVideoLoadFail(const std::string& reason);
  static void FireRewardVideoShowFail(const std::string& reason);
  static void FireRewardVideoCollect(const std::string& placement, const nlohmann::json& reward);
  static void FireMissionCompleted(const std::string& rewardName, const std::string& rewardType,
                                   int amount);
  // skillId is not sent.
  static void FireSkillUpgraded(const std::string& skillName, int skillLevel,
                                const std::string& skillId);
  // A coin purchase: the suite's economy event with one "gold" currency item, spent and received,
  // of the amount paid. received (what was bought, as text) is not sent.
  static void FireEconomyEvent(const std::string& purchaseName, int amount,
                               const std::string& received);
  // Cross-promotion is not used: these send nothing.
  static void FireCrossPromoShow() {}
  static void FireCrossPromoHide() {}
  static void FireCrossPromoClick() {}

  // The suite's event priority from the remote setting (default P2; any other text is logged and
  // read as P2).
  static void SetWhitelistPriorityLevel();

 protected:
  void OnAwake() override;
};
