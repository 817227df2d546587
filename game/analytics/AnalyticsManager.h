// The analytics facade: each operation builds the publisher suite's record for one event and
// sends it. One instance lives for the whole run.
#pragma once

#include <optional>
#include <string>

#include "engine/services/AnalyticsSuite.h"
#include "game/core/Singleton.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
 public:
  using Reward = engine::AnalyticsSuite::Reward;

  static void FireLevelStart(int levelNum, int score, bool isTutorial);
  static void FireLevelComplete(int levelNum, bool isTutorial,
                                const std::optional<Reward>& reward = std::nullopt);
  static void FireLevelFail(int levelNum, bool isTutorial);
  static void FireLevelUp(const std::string& levelUpName,
                          const std::optional<Reward>& reward = std::nullopt);
};
