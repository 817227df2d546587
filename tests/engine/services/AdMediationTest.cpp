/*
 * Drives the ad mediation system through initialization, loading, showing and closing, and checks
 * which callbacks arrive, in what order and with what state. Requests only start work; their
 * answers come through event lists while the engine runs frames, so the tests step frames until a
 * condition holds. A fullscreen ad has to be initialized, loaded and ready before it can be shown,
 * and showing uses it up. The fixture writes callbacks into a journal of strings, which most tests
 * compare with the exact list they expect.
 */
#include "engine/services/AdMediation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AppServices.h"

namespace engine {
namespace {

constexpr const char* interUnit = "0a1b2c3d4e5f6071";
constexpr const char* rewardedUnit = "2c3d4e5f60718293";
constexpr const char* bannerUnit = "4e5f60718293a4b5";

// Owns one engine and its mediation system for each test. Tests usually call initialize(), then
// listen() for a format, then loadReady() and show(), and clear the journal in between to drop the
// load callbacks.
class AdMediationTest : public ::testing::Test {
 protected:
  AdMediationTest() {
    // With equal bounds the randomly drawn latency is exactly half a second.
    ads.settings().minLoadSeconds = 0.5;
    ads.settings().maxLoadSeconds = 0.5;
  }

  // Runs frames until the condition holds; false when it never does.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    // The condition is tested before each frame, so one that already holds costs no frames. The
    // cap, about 33 seconds of engine time, ends the wait when a callback never comes.
    for (int i = 0; i < maxFrames && !done(); ++i) engine.runFrame();
    return done();
  }

  void initialize() {
    ads.initialize("sdk-key");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(runUntil([&] { return ads.isInitialized(); }));
  }

  void loadReady(AdFormat format, const std::string& unit) {
    ads.load(format, unit);
    ASSERT_TRUE(runUntil([&] { return ads.isReady(format, unit); }));
  }

  // Writes every callback of the format into the journal by name.
  void listen(AdFormat format) {
    // Handlers stay attached for the rest of the test, so listening twice to one format would
    // write every line twice.
    auto& e = ads.events(format);
    e.loaded.add([this](const std::string&, const AdInfo&) { journal.push_back("loaded"); });
    e.loadFailed.add([this](const std::string&, const AdError& error) {
      journal.push_back("load_failed " + std::to_string(error.code));
    });
    e.displayed.add([this](const std::string&, const AdInfo&) { note("displayed"); });
    e.displayFailed.add([this](const std::string&, const AdError& error, const AdInfo&) {
      note("display_failed " + std::to_string(error.code));
    });
    e.clicked.add([this](const std::string&, const AdInfo&) { note("clicked"); });
    e.rewardReceived.add([this](const std::string&, const AdReward& reward, const AdInfo&) {
      note("reward " + reward.label + " " + std::to_string(reward.amount));
    });
    e.hidden.add([this](const std::string&, const AdInfo&) { note("hidden"); });
    // An ad without a placement, such as a banner, leaves "revenue " with a trailing space.
    e.revenuePaid.add(
        [this](const std::string&, const AdInfo& info) { note("revenue " + info.placement); });
  }

  void note(const std::string& what) {
    // The suffix records the state at the moment of the callback. It shows that a reward normally
    // arrives while the ad still covers the screen and that hidden arrives once it no longer does.
    journal.push_back(what + (ads.isShowingFullscreenAd() ? " (showing)" : ""));
  }

  // Declared before ads, because members are initialized in this order and the reference is taken
  // from the engine.
  Engine engine;
  AdMediation& ads = engine.system<AdMediation>();
  std::vector<std::string> journal;
};

TEST_F(AdMediationTest, LoadAnswersOnTheMainThreadAFrameAfterItsLatency) {
  initialize();
  engine.runFrames(10);
  const double requestedAt = engine.time().unscaledTime;
  const long requestFrame = engine.time().frameCount;
  // Minus one stands for no answer yet, since frame counts and times are not negative.
  double answeredAt = -1;
  long answerFrame = -1;
  std::thread::id answerThread;
  ads.events(AdFormat::interstitial).loaded.add([&](const std::string& unit, const AdInfo& info) {
    EXPECT_EQ(unit, interUnit);
    EXPECT_EQ(info.format, AdFormat::interstitial);
    EXPECT_FALSE(info.networkName.empty());
    // The ad already counts as ready inside its own loaded callback, so a handler may show it at
    // once.
    EXPECT_TRUE(ads.isReady(AdFormat::interstitial, interUnit));
    answeredAt = engine.time().unscaledTime;
    answerFrame = engine.time().frameCount;
    answerThread = std::this_thread::get_id();
  });

  ads.load(AdFormat::interstitial, interUnit);
  // load() returns before anything has happened: no ad is ready and no callback has run.
  EXPECT_FALSE(ads.isReady(AdFormat::interstitial, interUnit));
  EXPECT_EQ(answerFrame, -1);
  ASSERT_TRUE(runUntil([&] { return answerFrame >= 0; }));

  EXPECT_EQ(answerThread, std::this_thread::get_id());
  EXPECT_GT(answerFrame, requestFrame);
  // Posted by the first frame at or past the due time, delivered at the top of the next one.
  EXPECT_GE(answeredAt, requestedAt + 0.5 - 1e-6);
  // One frame back must still be before the due time, so the clock read in the callback is that of
  // the first frame to reach it. The small tolerance absorbs rounding in the summed frame times.
  EXPECT_LT(answeredAt - 1.0 / 60, requestedAt + 0.5 - 1e-6);
}

TEST(AdMediation, LatencyIsDrawnFromTheEngineRandomSourceWithinItsRange) {
  // Plays a chain of ads on a fresh engine with the default latency settings and returns how long
  // each load took. The loaded handler shows the ad and the hidden handler loads the next, so the
  // times alternate between loaded and hidden.
  auto answerTimes = [](uint64_t seed) {
    Engine engine(nullptr, seed);
    AdMediation& ads = engine.system<AdMediation>();
    ads.initialize("sdk-key");
    // 60 frames are one second, so the first load is asked for at time 1.0, which is subtracted
    // from times[0] below.
    engine.runFrames(60);
    std::vector<double> times;
    ads.events(AdFormat::rewarded).loaded.add([&](const std::string& unit, const AdInfo&) {
      times.push_back(engine.time().unscaledTime);
      ads.show(AdFormat::rewarded, unit, "p");
    });
    ads.events(AdFormat::rewarded).hidden.add([&](const std::string& unit, const AdInfo&) {
      times.push_back(engine.time().unscaledTime);
      ads.load(AdFormat::rewarded, unit);
    });
    ads.load(AdFormat::rewarded, rewardedUnit);
    // Read after the first load was asked for, so growth from here on comes from what follows it.
    const uint64_t drawsBefore = engine.random().draws();
    while (times.size() < 10) engine.runFrame();
    EXPECT_GT(engine.random().draws(), drawsBefore);
    std::vector<double> latencies;
    latencies.push_back(times[0] - 1.0);
    // Even entries are loads and the odd entry before each is the hidden callback that asked for
    // it. Ten times therefore give five latencies: the first one, and those at 2, 4, 6 and 8.
    for (size_t i = 2; i < times.size(); i += 2) latencies.push_back(times[i] - times[i - 1]);
    return latencies;
  };
  const auto first = answerTimes(7);
  // Compared exactly: the same seed must repeat every time, and another seed must not.
  EXPECT_EQ(first, answerTimes(7));
  EXPECT_NE(first, answerTimes(8));
  for (double latency : first) {
    EXPECT_GE(latency, 0.3 - 1e-9);
    // The answer waits for a frame, so up to two frames are allowed on top of the longest latency.
    EXPECT_LE(latency, 1.5 + 2.0 / 60);
  }
}

TEST_F(AdMediationTest, LoadsAskedForBeforeInitializationStartWhenItCompletes) {
  listen(AdFormat::rewarded);
  ads.load(AdFormat::rewarded, rewardedUnit);
  // Two seconds, four times the load latency, so silence here means the load is being held and is
  // not just slow.
  engine.runFrames(120);
  EXPECT_TRUE(journal.empty());

  SdkConfiguration reported;
  ads.settings().configuration.consentFlowType = ConsentFlowType::detailed;
  // Added before initialize(), so the event cannot be missed.
  ads.initializedEvent().add([&](const SdkConfiguration& c) { reported = c; });
  ads.initialize("sdk-key");
  EXPECT_FALSE(ads.isInitialized());
  // No second load() is made: the one asked for earlier must start by itself.
  ASSERT_TRUE(runUntil([&] { return ads.isReady(AdFormat::rewarded, rewardedUnit); }));
  EXPECT_EQ(journal, std::vector<std::string>{"loaded"});
  EXPECT_EQ(reported.consentFlowType, ConsentFlowType::detailed);
}

TEST_F(AdMediationTest, WithoutAnSdkKeyTheSdkNeverInitializes) {
  ads.initialize("");
  engine.runFrames(300);
  EXPECT_FALSE(ads.isInitialized());
}

TEST_F(AdMediationTest, ForcedLoadFailureCarriesItsCodeAndTheRetrySucceeds) {
  initialize();
  listen(AdFormat::interstitial);
  // Retries from inside the failure callback, so load() has to accept a new request for the unit
  // at that point.
  ads.events(AdFormat::interstitial).loadFailed.add([&](const std::string& unit, const AdError&) {
    ads.load(AdFormat::interstitial, unit);
  });
  // Fails a single load with this code. The failure is then used up, and the retry succeeds.
  ads.failNextLoads(1, -1009);
  ads.load(AdFormat::interstitial, interUnit);
  ASSERT_TRUE(runUntil([&] { return ads.isReady(AdFormat::interstitial, interUnit); }));
  EXPECT_EQ(journal, (std::vector<std::string>{"load_failed -1009", "loaded"}));
}

TEST_F(AdMediationTest, NoFillAndNoInternetFailLoads) {
  initialize();
  listen(AdFormat::rewarded);
  ads.settings().fillRate = 0;
  ads.load(AdFormat::rewarded, rewardedUnit);
  ASSERT_TRUE(runUntil([&] { return !journal.empty(); }));
  // Ads are available again, so the second failure can only come from the lost connection.
  ads.settings().fillRate = 1;
  engine.system<AppServices>().setReachability(Reachability::notReachable);
  ads.load(AdFormat::rewarded, rewardedUnit);
  ASSERT_TRUE(runUntil([&] { return journal.size() == 2; }));
  EXPECT_EQ(journal,
            (std::vector<std::string>{"load_failed " + std::to_string(AdError::noFill),
                                      "load_failed " + std::to_string(AdError::networkError)}));
  EXPECT_FALSE(ads.isReady(AdFormat::rewarded, rewardedUnit));
}

// One way a show can go, with the exact journal it must leave.
struct ShowCase {
  AdFormat format;
  ShowOutcome outcome;
  std::vector<std::string> callbacks;
  RewardOrder order = RewardOrder::normal;
};

TEST_F(AdMediationTest, EachShowOutcomeGivesItsCallbacksInOrder) {
  const std::string reward = "reward Reward 1 (showing)";
  // Watching to the end or clicking earns the reward, closing early does not, even when rewards
  // are set to come twice, and an interstitial never gives one. A reward sent after hiding lacks
  // the suffix because the ad is gone by then. A failed show reports nothing but the failure.
  const std::vector<ShowCase> cases = {
      {AdFormat::rewarded,
       ShowOutcome::watch,
       {"displayed (showing)", "revenue revive (showing)", reward, "hidden"}},
      {AdFormat::rewarded,
       ShowOutcome::click,
       {"displayed (showing)", "revenue revive (showing)", "clicked (showing)", reward, "hidden"}},
      {AdFormat::rewarded,
       ShowOutcome::closeEarly,
       {"displayed (showing)", "revenue revive (showing)", "hidden"}},
      {AdFormat::rewarded,
       ShowOutcome::fail,
       {"display_failed " + std::to_string(AdError::displayFailed)}},
      {AdFormat::interstitial,
       ShowOutcome::watch,
       {"displayed (showing)", "revenue revive (showing)", "hidden"}},
      {AdFormat::interstitial,
       ShowOutcome::closeEarly,
       {"displayed (showing)", "revenue revive (showing)", "hidden"}},
      {AdFormat::rewarded,
       ShowOutcome::watch,
       {"displayed (showing)", "revenue revive (showing)", "hidden", "reward Reward 1"},
       RewardOrder::afterHide},
      {AdFormat::rewarded,
       ShowOutcome::watch,
       {"displayed (showing)", "revenue revive (showing)", reward, reward, "hidden"},
       RewardOrder::twice},
      {AdFormat::rewarded,
       ShowOutcome::closeEarly,
       {"displayed (showing)", "revenue revive (showing)", "hidden"},
       RewardOrder::twice},
      {AdFormat::interstitial,
       ShowOutcome::watch,
       {"displayed (showing)", "revenue revive (showing)", "hidden"},
       RewardOrder::afterHide},
  };
  initialize();
  listen(AdFormat::rewarded);
  listen(AdFormat::interstitial);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(std::string(toString(c.format)) + " " + toString(c.outcome) + " " +
                 toString(c.order));
    ads.settings().rewardOrder = c.order;
    const std::string unit = c.format == AdFormat::rewarded ? rewardedUnit : interUnit;
    loadReady(c.format, unit);
    // Drops the "loaded" line, which is not part of the expected list.
    journal.clear();
    std::string askedPlacement;
    // The policy refers to locals of this pass of the loop, so each pass must set its own before
    // calling show().
    ads.setShowPolicy([&](const AdInfo& info) {
      askedPlacement = info.placement;
      return c.outcome;
    });

    ads.show(c.format, unit, "revive");
    // show() asks the policy, takes the ad and marks it as showing before it returns, but
    // callbacks come only with later frames. That holds for the failing outcome too.
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(ads.isShowingFullscreenAd());
    EXPECT_FALSE(ads.isReady(c.format, unit));
    EXPECT_EQ(askedPlacement, "revive");
    ASSERT_TRUE(runUntil([&] { return !ads.isShowingFullscreenAd(); }));
    // Half a second more, so that a reward sent after hiding, or a callback too many, also reaches
    // the journal.
    engine.runFrames(30);
    EXPECT_EQ(journal, c.callbacks);
  }
}

TEST_F(AdMediationTest, ShownAdCoversTheScreenAndItsCloseControlEndsItEarlyWithoutAReward) {
  initialize();
  listen(AdFormat::rewarded);
  loadReady(AdFormat::rewarded, rewardedUnit);
  journal.clear();
  ads.show(AdFormat::rewarded, rewardedUnit, "revive");
  ASSERT_TRUE(runUntil([&] { return ads.overlay().adShown(); }));
  GameObject* overlay = engine.find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  // The control exists as soon as the ad is up but stays inactive at first, so it is looked up by
  // its path under the overlay.
  Transform* closeControl = overlay->transform().find(std::string("Ad/") + AdOverlay::closeName);
  ASSERT_NE(closeControl, nullptr);
  GameObject* close = &closeControl->gameObject();
  EXPECT_FALSE(close->activeSelf());
  EXPECT_FALSE(ads.closeAd()) << "no close before the control appears";
  const double shownAt = engine.time().unscaledTime;
  ASSERT_TRUE(runUntil([&] { return close->activeSelf(); }));
  // 0.05 s is three frames of leeway.
  EXPECT_NEAR(engine.time().unscaledTime - shownAt, ads.settings().closeControlSeconds, 0.05);
  EXPECT_NE(engine.find("Countdown"), nullptr);

  EXPECT_TRUE(ads.closeAd());
  EXPECT_FALSE(ads.closeAd()) << "one press ends it";
  ASSERT_TRUE(runUntil([&] { return !ads.isShowingFullscreenAd(); }));
  // Had the video kept running after the early close, its reward would show up in the journal
  // within these frames.
  engine.runFrames(400);  // past the video's full length
  EXPECT_EQ(journal, (std::vector<std::string>{"displayed (showing)", "revenue revive (showing)",
                                               "hidden"}));
  EXPECT_FALSE(ads.overlay().adShown());
  // The overlay object outlives the ad by a moment; once it is gone, the pointers taken above must
  // not be used.
  engine.runFrames(2);
  EXPECT_EQ(engine.find("AdOverlay"), nullptr);
}

TEST_F(AdMediationTest, ShowWithoutAReadyAdOrOverAnotherAdFailsToDisplay) {
  initialize();
  listen(AdFormat::rewarded);
  listen(AdFormat::interstitial);
  ads.show(AdFormat::rewarded, rewardedUnit, "revive");
  // The failure is not reported from inside show(), and the refused call does not mark an ad as
  // showing.
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(ads.isShowingFullscreenAd());
  engine.runFrames(2);
  EXPECT_EQ(journal,
            std::vector<std::string>{"display_failed " + std::to_string(AdError::notReady)});

  loadReady(AdFormat::rewarded, rewardedUnit);
  loadReady(AdFormat::interstitial, interUnit);
  journal.clear();
  ads.show(AdFormat::rewarded, rewardedUnit, "revive");
  ads.show(AdFormat::interstitial, interUnit, "");
  // Long enough for the refusal to arrive but not yet for the first ad's displayed callback, so
  // the journal holds one line. Its suffix belongs to the rewarded ad, which is still up.
  engine.runFrames(2);
  EXPECT_EQ(journal,
            std::vector<std::string>{"display_failed " + std::to_string(AdError::alreadyShowing) +
                                     " (showing)"});
  // A refused show does not use up the loaded ad.
  EXPECT_TRUE(ads.isReady(AdFormat::interstitial, interUnit));
}

TEST_F(AdMediationTest, RevenueIsWrittenToTheAnalyticsFileInItsShape) {
  const auto folder = std::filesystem::temp_directory_path() / "wildshift_ads_revenue";
  // Leftovers of an earlier run are removed, since exactly one revenue record is expected below.
  std::filesystem::remove_all(folder);
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  ASSERT_TRUE(log.open(folder));
  initialize();
  loadReady(AdFormat::rewarded, rewardedUnit);
  double paidAt = -1;
  std::string network;
  ads.events(AdFormat::rewarded).revenuePaid.add([&](const std::string&, const AdInfo& info) {
    // Takes the time and network from the callback, to compare with what the file says about the
    // same payment.
    paidAt = engine.time().unscaledTime;
    network = info.networkName;
  });
  ads.show(AdFormat::rewarded, rewardedUnit, "level_reward_coinmultiplier");
  ASSERT_TRUE(runUntil([&] { return paidAt >= 0; }));
  // Closed before reading, so that all records have reached the file.
  log.close();

  std::ifstream in(folder / "analytics.ndjson");
  // ordered_json keeps keys in file order, where plain json would sort them, so the order of the
  // fields can be checked too.
  std::vector<nlohmann::ordered_json> paid;
  // The file holds one JSON object per line; events other than the payment are passed over.
  for (std::string line; std::getline(in, line);) {
    auto record = nlohmann::ordered_json::parse(line);
    if (record["event"] == "revenue_paid") paid.push_back(record);
  }
  // Stops the test unless there is one record, because paid[0] is read next.
  ASSERT_EQ(paid.size(), 1u);
  const auto& r = paid[0];
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "service", "event", "format", "ad_unit",
                                            "placement", "network", "revenue", "currency"}));
  EXPECT_DOUBLE_EQ(r["t"].get<double>(), paidAt);
  EXPECT_EQ(r["service"], "ads");
  EXPECT_EQ(r["format"], "rewarded");
  EXPECT_EQ(r["ad_unit"], rewardedUnit);
  EXPECT_EQ(r["placement"], "level_reward_coinmultiplier");
  EXPECT_EQ(r["network"], network);
  EXPECT_DOUBLE_EQ(r["revenue"].get<double>(), ads.settings().rewardedRevenue);
  EXPECT_EQ(r["currency"], "USD");
  std::filesystem::remove_all(folder);
}

TEST_F(AdMediationTest, BannerLoadsWhenCreatedPaysOnceShownAndRetriesAFailedLoad) {
  listen(AdFormat::banner);
  ads.failNextLoads(1);
  ads.settings().bannerRetrySeconds = 2;
  // Created before initialization, so its first load waits until that completes.
  ads.createBanner(bannerUnit, BannerPosition::bottomCentre);
  initialize();
  // The test never asks for another load: after the forced failure the banner tries again by
  // itself, two seconds later.
  ASSERT_TRUE(runUntil([&] { return ads.bannerState(bannerUnit).loaded; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"load_failed 204", "loaded"}));
  // Loading does not make a banner visible; showBanner() does.
  EXPECT_FALSE(ads.bannerState(bannerUnit).visible);

  ads.showBanner(bannerUnit);
  // Hiding and showing again before a frame runs must not pay twice, so a single revenue line is
  // expected.
  ads.hideBanner(bannerUnit);
  ads.showBanner(bannerUnit);
  engine.runFrames(5);
  const BannerState state = ads.bannerState(bannerUnit);
  EXPECT_TRUE(state.created && state.loaded && state.visible);
  EXPECT_EQ(state.position, BannerPosition::bottomCentre);
  EXPECT_EQ(journal, (std::vector<std::string>{"load_failed 204", "loaded", "revenue "}));
  EXPECT_TRUE(ads.overlay().bannerShown());
  ads.hideBanner(bannerUnit);
  // Hiding takes effect at once, without a frame in between.
  EXPECT_FALSE(ads.overlay().bannerShown());
}

TEST_F(AdMediationTest, ConsentFlowAndMediationDebugger) {
  initialize();
  ads.showMediationDebugger();
  EXPECT_TRUE(ads.mediationDebuggerShown());
  // Opening the debugger also leaves one entry in the analytics log.
  EXPECT_EQ(engine.system<AnalyticsLog>().count("ads", "show_mediation_debugger"), 1);

  std::vector<ConsentFlowResult> results;
  ads.showConsentFlow([&](const ConsentFlowResult& r) { results.push_back(r); });
  EXPECT_TRUE(ads.consentFlowShowing());
  // The flow is up as soon as the call returns, but its result comes with a later frame.
  EXPECT_TRUE(results.empty());
  ASSERT_TRUE(runUntil([&] { return results.size() == 1; }));
  EXPECT_TRUE(results[0].completed);
  EXPECT_FALSE(ads.consentFlowShowing());

  // With an error set, the next flow still calls back and ends, but as not completed and with this
  // code.
  ads.settings().consentFlowError = AdError{-1, "user left"};
  ads.showConsentFlow([&](const ConsentFlowResult& r) { results.push_back(r); });
  ASSERT_TRUE(runUntil([&] { return results.size() == 2; }));
  EXPECT_FALSE(results[1].completed);
  EXPECT_EQ(results[1].error.code, -1);
}

}  // namespace
}  // namespace engine
