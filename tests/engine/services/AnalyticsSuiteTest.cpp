/*
 * Checks the analytics suite from two sides: its start-up and the events it sends. Start-up runs
 * over several frames, brings up ad mediation, makes the remote settings from the data folder
 * readable and then raises one event. Event calls turn their argument structs into records, which
 * the tests read back from AnalyticsLog.
 */
#include "engine/services/AnalyticsSuite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AppServices.h"
#include "engine/services/Configuration.h"

namespace engine {
namespace {

TEST(AnalyticsSuite, InitializesTheAdMediationSdkAndReadsRemoteSettingsWhenReady) {
  const auto folder = std::filesystem::temp_directory_path() / "wildshift_suite_data";
  std::filesystem::create_directories(folder);
  // The file says 12 while the lookups pass 30 as fallback, so the result tells which of the two
  // was used.
  std::ofstream(folder / "remote_settings.json") << R"({"ads_inter_cooldownRV": 12})";
  Engine engine;
  engine.system<AppServices>().setDataFolder(folder);
  engine.system<Configuration>().set("ad_sdk_key", "the-sdk-key", true);
  AnalyticsSuite& suite = engine.system<AnalyticsSuite>();
  AdMediation& ads = engine.system<AdMediation>();
  int ready = 0;
  // The check runs inside the listener, so the settings have to be loaded before the event is
  // raised.
  suite.initializedEvent().add([&] {
    ++ready;
    EXPECT_EQ(suite.remoteSettings().getInt("ads_inter_cooldownRV", 30), 12);
  });
  LogCapture capture;

  suite.gameStart();
  suite.initialize();
  // A second call while the first is still under way must not start again; ready counts one event
  // in the end.
  suite.initialize();
  EXPECT_FALSE(suite.isInitialized());
  // Until the suite is ready a lookup gives the fallback, even though the file already exists.
  EXPECT_EQ(suite.remoteSettings().getInt("ads_inter_cooldownRV", 30), 30);
  for (int i = 0; i < 120; ++i) engine.runFrame();

  EXPECT_TRUE(suite.isInitialized());
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_EQ(ready, 1);
  for (const auto& entry : capture.entries())
    EXPECT_EQ(entry.message.find("the-sdk-key"), std::string::npos) << entry.message;
  EXPECT_EQ(engine.system<AnalyticsLog>().count("suite", "game_start"), 1);
  std::filesystem::remove_all(folder);
}

TEST(AnalyticsSuite, EventsCarryTheirArgumentRecords) {
  Engine engine;
  AnalyticsSuite& suite = engine.system<AnalyticsSuite>();
  AnalyticsLog& log = engine.system<AnalyticsLog>();

  // Score and attempt stay unset, and the record must leave their keys out instead of writing a
  // default.
  AnalyticsSuite::Level complete;
  complete.level = 12;
  complete.tutorial = false;
  complete.eventType = AnalyticsSuite::LevelEventType::inGame;
  suite.levelComplete(complete);
  AnalyticsSuite::Economy purchase;
  purchase.purchaseName = "SkinPurchase";
  purchase.spent = {{"gold", "currency", 250}};
  // With the same items on both sides, the two lists must come out identical in the record.
  purchase.received = purchase.spent;
  purchase.location = "General";
  suite.economy(purchase);
  suite.rewardedCollect("revive", "Network Alpha");
  suite.setWhitelistPriorityLevel(AnalyticsSuite::Priority::P3);

  const auto level = log.find("suite", "level_complete").at(0);
  EXPECT_EQ(level["level"], 12);
  EXPECT_EQ(level["tutorial"], false);
  EXPECT_EQ(level["event_type"], "in_game");
  EXPECT_FALSE(level.contains("score"));
  EXPECT_FALSE(level.contains("attempt"));
  const auto economy = log.find("suite", "economy").at(0);
  EXPECT_EQ(economy["spent"], economy["received"]);
  EXPECT_EQ(economy["spent"][0]["amount"], 250);
  // Unset fields are not all treated alike: a missing receipt is written as "unknown", a missing
  // product id is left out.
  EXPECT_EQ(economy["receipt"], "unknown");
  EXPECT_FALSE(economy.contains("product_id"));
  EXPECT_EQ(log.find("suite", "rewarded_video_collect").at(0)["reward"], "Network Alpha");
  EXPECT_EQ(log.find("suite", "whitelist_priority_level").at(0)["level"], "P3");
  EXPECT_EQ(suite.whitelistPriorityLevel(), AnalyticsSuite::Priority::P3);
}

}  // namespace
}  // namespace engine
