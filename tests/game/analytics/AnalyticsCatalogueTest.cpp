// The events the game hands to the analytics services, in order, over a scripted play from the
// first launch, through the boot scene as a player's run goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ReviewService.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/VornSuiteAnalytics.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/Player.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/TempFolder.h"

namespace {

using Record = engine::AnalyticsLog::Record;

// A run from the boot scene, as the app starts it, with no service started beforehand.
class AnalyticsCatalogueTest : public ::testing::Test {
 protected:
  // The store on the temporary folder becomes the current one before a scene runs, so progress and
  // settings begin as on a first launch.
  AnalyticsCatalogueTest() {
    store.open(folder.path());
    engine::Prefs::use(&store);
    scenes::registerGameScenes(engine);
  }
  // The destructor body runs before the members are destroyed, so Prefs lets go of the store while
  // it still exists.
  ~AnalyticsCatalogueTest() override { engine::Prefs::use(nullptr); }

  void Launch() {
    engine.loadSceneNow(scenes::kBootScene);
    RunSeconds(1.5);
  }
  // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number loses none:
  // 1.1 s gives 66 frames.
  void RunSeconds(double seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5)); }
  void Reload() {
    GameManager::Instance()->OnRestartGame();
    RunSeconds(0.1);
  }
  // The instance is looked up at each call, so a test holds no reference to it across a Reload.
  GameManager& Game() { return *GameManager::Instance(); }
  UIManager& Hud() { return *UIManager::Instance(); }

  // The events handed to the analytics services since the last call, as "service event" with the
  // fields that matter.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    const auto& records = engine.system<engine::AnalyticsLog>().records();
    for (size_t i = seen_; i < records.size(); ++i) {
      const Record& r = records[i];
      // The ad SDK's own records, and the attribution events of its loads, come as it loads.
      if (r["service"] == "ads" || r["service"] == "attribution") continue;
      std::string line = r["service"].get<std::string>() + " " + r["event"].get<std::string>();
      // The order of this list sets the order in the line, whatever the record's own order. dump()
      // keeps the quotes of a text, so level=1 is a number and level="P2" a string.
      for (const char* field : {"level", "name", "value", "event_id", "status"})
        if (r.contains(field)) line += std::string(" ") + field + "=" + r[field].dump();
      out.push_back(line);
    }
    // Skipped records are passed over for good too, since the mark moves to the end of the log.
    seen_ = records.size();
    return out;
  }
  TempFolder folder;
  engine::PrefsStore store;
  engine::Engine engine;
  // Index of the first record that Events() has not looked at yet.
  size_t seen_ = 0;
};

TEST_F(AnalyticsCatalogueTest, AScriptedPlaySendsTheCatalogueInOrder) {
  Launch();
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "suite initialize",
                          "suite game_start",
                          "design_events initialize",
                          "product_events initialize",
                          "crash start",
                          "suite initialized",
                          "suite whitelist_priority_level level=\"P2\"",
                      }));

  Game().OnTapToStart();
  Hud().OnRaceComplete(true, "", "");
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "suite level_start level=1",
                          "suite level_complete level=1",
                          "suite level_up name=\"1\"",
                      }));

  Reload();
  // The result is dropped on purpose: whatever the reload logged must not show up in the
  // comparison for level 2.
  Events();
  Game().OnTapToStart();
  Player& player = *Player::Instance();
  player.isDead = true;
  // The death is staged by setting the flag and starting the routine directly. The 1.1 s that
  // follow let it run before the reward is given, so the failed level is logged ahead of the
  // revive.
  player.startRoutine(player.OnGameOver());
  RunSeconds(1.1);
  player.OnRewardContinueGame();
  EXPECT_EQ(Events(), (std::vector<std::string>{
                          "suite level_start level=2",
                          "suite level_fail level=2",
                          "design_events design event_id=\"ReviveOnGameOverRV:Elephant:2\"",
                          "product_events custom name=\"ReviveOnGameOverRV\" "
                          "value=\"Name=Elephant;LevelNo=2;\"",
                      }));

  // The second round shows that each pause sends its own event, not just the first of the session.
  for (int twice = 0; twice < 2; ++twice) {
    engine.notifyAppPause(true);
    engine.runFrame();
    engine.notifyAppPause(false);
    engine.runFrame();
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"suite game_ended", "suite game_ended"}))
      << "one game ended per pause, nothing on the way back";
}

TEST_F(AnalyticsCatalogueTest, ACoinPurchaseSpendsAndReceivesTheSameGold) {
  Launch();
  Events();
  AnalyticsManager::FireEconomyEvent("SkinPurchase", 1500, "AnimalNum_3_SkinNum_1");
  const std::vector<Record> economy =
      engine.system<engine::AnalyticsLog>().find("suite", "economy");
  ASSERT_EQ(economy.size(), 1u);
  // The inner pairs become one object, and array() keeps the outer list an array with that single
  // entry. The same value is expected as spent and as received.
  const Record gold = Record::array({{{"name", "gold"}, {"type", "currency"}, {"amount", 1500}}});
  EXPECT_EQ(economy[0]["purchase_name"], "SkinPurchase");
  EXPECT_EQ(economy[0]["spent"], gold);
  EXPECT_EQ(economy[0]["received"], gold);
  EXPECT_EQ(economy[0]["location"], "General");
}

TEST_F(AnalyticsCatalogueTest, ASecondFacadeInALaterSceneSendsNoSecondGameStart) {
  Launch();
  // This adds a second AnalyticsManager beside the launched one, and the frames after it give its
  // start-up code time to run.
  engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
  RunSeconds(0.1);
  EXPECT_EQ(engine.system<engine::AnalyticsLog>().count("suite", "game_start"), 1);
}

TEST_F(AnalyticsCatalogueTest, WinningTheTenthLevelAsksForAReviewAndAnErrorShowsNothing) {
  // Both passes share one engine and one log of requests, so the checks compare with counts taken
  // after each launch. In the second pass the request of the first is already counted.
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "answered with an error" : "answered");
    auto& reviews = engine.system<engine::ReviewService>();
    if (failing) reviews.settings().requestError = "no review service";
    // Written before Launch so that the game starts from them: the race won next is the tenth
    // level, and the one after Reload the eleventh.
    engine::Prefs::setInt("LevelManager", 9);
    engine::Prefs::setInt("LevelCounter", 10);
    Launch();
    const int requests = reviews.requests();
    const int launches = reviews.launches();
    Game().OnTapToStart();
    Hud().OnRaceComplete(true, "", "");
    RunSeconds(3);
    EXPECT_EQ(reviews.requests(), requests + 1);
    EXPECT_EQ(reviews.launches(), launches + (failing ? 0 : 1));
    // The flag must be down again after an error too, not only after a review that was shown.
    EXPECT_FALSE(VornSuiteAnalytics::Instance()->reviewing());

    Reload();
    Game().OnTapToStart();
    Hud().OnRaceComplete(true, "", "");
    RunSeconds(3);
    EXPECT_EQ(reviews.requests(), requests + 1) << "the eleventh level asks for nothing";
  }
}

}  // namespace
