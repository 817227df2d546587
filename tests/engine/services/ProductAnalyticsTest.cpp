/*
 * Checks the rule for design event ids and the two analytics services that write their events to
 * one AnalyticsLog under separate names. Each service has to be initialized before it records
 * anything. The tests send events, then look the entries up by service and kind and compare their
 * fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"

namespace engine {
namespace {

TEST(DesignEvents, EventIdsHaveOneToFivePartsOfOneTo64Characters) {
  for (const char* good :
       {"RV_Start:revive:LevelSquence_1:12", "AnimalClaimedRV:Shark", "a", "a:b:c:d:e"})
    EXPECT_TRUE(DesignEvents::isEventId(good)) << good;
  // One character over the limit, where the other bad ids fail on their number of parts or on an
  // empty part.
  const std::string longPart(65, 'x');
  // A separator at the start, at the end or doubled makes an empty part, which is as invalid as a
  // sixth one.
  for (const std::string& bad :
       {std::string(), std::string("a:b:c:d:e:f"), std::string("LoseAnimalClaimed:"),
        std::string(":a"), std::string("a::b"), longPart})
    EXPECT_FALSE(DesignEvents::isEventId(bad)) << bad;
}

TEST(ProductAnalytics, RepeatedInitializationIsHarmlessAndEarlyEventsAreDropped) {
  Engine engine;
  DesignEvents& design = engine.system<DesignEvents>();
  ProductEvents& product = engine.system<ProductEvents>();
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  LogCapture capture;

  // Each service warns once here. The events are dropped rather than held back, which is why only
  // one design entry is found after initialization.
  design.designEvent("RV_Start:revive:LevelSquence_1:3");
  product.customEvent("RV_Start", "Type=revive;LevelSquence=1:3;");
  EXPECT_EQ(capture.count(LogLevel::warning, "before initialization"), 2);

  for (int i = 0; i < 3; ++i) {
    design.initialize();
    product.initialize();
  }
  // The counter goes up with each call, while the log receives an entry for the first one only.
  EXPECT_EQ(design.initializeCalls(), 3);
  EXPECT_EQ(log.count("design_events", "initialize"), 1);
  EXPECT_EQ(log.count("product_events", "initialize"), 1);

  design.designEvent("UpgradeAnimalRV:Shark:2", 4.5f);
  // The empty middle part makes this id invalid, so it adds no entry and the list below has size
  // 1.
  design.designEvent("RV_Start::LevelSquence_1:3");
  product.customEvent("RV_Start", "Type=revive;LevelSquence=1:3;");
  product.adEvent("Rewarded", "InGame", "revive", "Network Alpha");
  product.progressionEvent(ProductEvents::Progression::completed, "Level", "Level_3");

  const auto designs = log.find("design_events", "design");
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0]["event_id"], "UpgradeAnimalRV:Shark:2");
  // 4.5 has an exact binary form, so the float survives the way through JSON and can be compared
  // with ==.
  EXPECT_EQ(designs[0]["value"], 4.5);
  EXPECT_EQ(log.find("product_events", "custom").at(0)["value"], "Type=revive;LevelSquence=1:3;");
  EXPECT_EQ(log.find("product_events", "ad").at(0)["ad_id"], "revive");
  const auto progression = log.find("product_events", "progression").at(0);
  EXPECT_EQ(progression["status"], "completed");
  EXPECT_EQ(progression["name"], "Level_3");
}

}  // namespace
}  // namespace engine
