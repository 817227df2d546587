#include "game/analytics/AnalyticsManager.h"

#include "engine/core/Engine.h"

namespace {

using Level = engine::AnalyticsSuite::Level;
using LevelEventType = engine::AnalyticsSuite::LevelEventType;

engine::AnalyticsSuite& suite() {
  return engine::Engine::current().system<engine::AnalyticsSuite>();
}

}  // namespace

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
