/*
 * Checks that attribution starts once, accepts only well-formed tokens and keeps the app token out
 * of the log. Calls to trackEvent and trackAdRevenue take effect only after a successful start;
 * they then show up as "attribution" records in AnalyticsLog, where the tests look for them.
 */
#include "engine/services/Attribution.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"

namespace engine {
namespace {

TEST(Attribution, StartsOnceWithAWellFormedTokenThatNeverReachesTheLog) {
  Engine engine;
  Attribution& attribution = engine.system<Attribution>();
  LogCapture capture;
  Attribution::Config config;
  // The capital A makes the token malformed. The refused start does not use up the single start,
  // so the corrected token still works.
  config.appToken = "Abc123def456";
  EXPECT_FALSE(attribution.start(config));
  config.appToken = "abc123def456";
  config.environment = Attribution::Environment::production;
  EXPECT_TRUE(attribution.start(config));
  EXPECT_FALSE(attribution.start(config));
  EXPECT_TRUE(attribution.started());
  for (const auto& entry : capture.entries()) {
    // Searching without the first letter catches both spellings, "Abc123def456" and
    // "abc123def456".
    EXPECT_EQ(entry.message.find("bc123def456"), std::string::npos) << entry.message;
  }
  const auto start = engine.system<AnalyticsLog>().find("attribution", "start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["environment"], "production");
  EXPECT_EQ(start[0].dump().find("abc123def456"), std::string::npos);
}

TEST(Attribution, DropsEventsBeforeTheStartAndMalformedTokens) {
  Engine engine;
  Attribution& attribution = engine.system<Attribution>();
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  LogCapture capture;
  // Calls before the start are dropped with a warning each, not queued: the counts of one below
  // include only what was sent afterwards.
  attribution.trackEvent("rvld01");
  attribution.trackAdRevenue({"ad_mediation", 0.02, "USD", "Network Alpha", "unit", "revive"});
  EXPECT_EQ(capture.count(LogLevel::warning, "before the start"), 2);

  attribution.start({"abc123def456"});
  // An event token is six lower-case letters or digits. These are empty, too short, too long, in
  // capitals and with a hyphen, which gives the five warnings.
  for (const char* bad : {"", "rvld0", "rvld012", "RVLD01", "rv-d01"}) attribution.trackEvent(bad);
  attribution.trackEvent("rvld01");
  attribution.trackAdRevenue({std::string(Attribution::mediationRevenueSource), 0.02, "USD",
                              "Network Alpha", "2c3d4e5f60718293", "revive"});

  const auto events = log.find("attribution", "event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["token"], "rvld01");
  const auto revenue = log.find("attribution", "ad_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(revenue[0]["source"], "ad_mediation");
  EXPECT_EQ(revenue[0]["currency"], "USD");
  EXPECT_EQ(revenue[0]["placement"], "revive");
  EXPECT_EQ(capture.count(LogLevel::warning, "malformed event token"), 5);
}

}  // namespace
}  // namespace engine
