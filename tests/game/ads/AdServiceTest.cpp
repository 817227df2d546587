// The ad service in the real game scene with the ad services of the boot scene, on the manual
// clock: requests, payouts, retries and the result-screen interstitial.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AnalyticsSuite.h"
#include "engine/services/AppServices.h"
#include "engine/services/Attribution.h"
#include "game/ads/AdCaller.h"
#include "game/ads/AdGameLink.h"
#include "game/ads/AdManager.h"
#include "game/ads/InterOpen.h"
#include "game/ads/IntertitialTimer.h"
#include "game/ads/MediationAdProvider.h"
#include "game/ads/RewardedRequests.h"
#include "game/analytics/AttributionToken.h"
#include "game/progression/LevelComplete.h"
#include "game/race/Player.h"
#include "game/scenes/AdServices.h"
#include "tests/game/flow/FlowScene.h"

namespace {

using engine::AdFormat;
using engine::AdMediation;
using engine::RewardOrder;
using engine::ShowOutcome;

class AdServiceTest : public FlowScene {
 public:
  using FlowScene::Coins;
  using FlowScene::engine;
  using FlowScene::Game;

  AdServiceTest() {
    Sdk().settings().minLoadSeconds = 0.5;
    Sdk().settings().maxLoadSeconds = 0.5;
    engine.system<engine::Attribution>().start({"abc123def456"});
    scenes::BuildAdServices(engine);
    Load();
  }

  AdMediation& Sdk() { return engine.system<AdMediation>(); }
  AdManager& Ads() { return *AdManager::Instance(); }
  MediationAdProvider& Provider() { return *MediationAdProvider::Instance(); }
  engine::AnalyticsLog& Analytics() { return engine.system<engine::AnalyticsLog>(); }

  // Runs frames until the condition holds (asked once before each frame); false if it never does.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames; ++i, engine.runFrame())
      if (done()) return true;
    return false;
  }
  void VideoReady() {
    ASSERT_TRUE(RunUntil([&] { return Provider().IsAdReady(VornAdTypeFlag::Rewarded); }));
  }
  // Design events whose id starts with the text.
  int DesignEvents(const std::string& prefix) {
    int n = 0;
    for (const auto& r : Analytics().find("design_events", "design"))
      n += r["event_id"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
  }
  int Tokens(const std::string& token) {
    int n = 0;
    for (const auto& r : Analytics().find("attribution", "event")) n += r["token"] == token;
    return n;
  }
  int ShowRequests() { return Analytics().count("ads", "show"); }
};

TEST_F(AdServiceTest, EachRequestIndexChoosesItsKindAndPlacementAndOneTapMakesOneShow) {
  struct Case {
    int index;
    RVtype kind;
    std::string placement;
  };
  // Indices outside the table (compared unsigned: -1 too) keep the previous request.
  const std::vector<Case> cases = {
      {0, RVtype::Revive, "revive"},
      {1, RVtype::ClaimAnimal, "level_reward_skin"},
      {2, RVtype::DoubleCoins, "level_reward_coinmultiplier"},
      {3, RVtype::MysteryFood, "food_mystery"},
      {4, RVtype::ClaimSkin, "stat_speed"},
      {5, RVtype::BonusClaimReward, "bonus_reward"},
      {6, RVtype::BonusPlayReward, "bonus_level"},
      {7, RVtype::BonusPlayReward, "bonus_level"},
      {-1, RVtype::BonusPlayReward, "bonus_level"},
  };
  auto& caller = engine.createObject("Caller").addComponent<AdCaller>();
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.index));
    VideoReady();
    const int shows = ShowRequests();
    Sdk().setShowPolicy([](const engine::AdInfo&) { return ShowOutcome::closeEarly; });
    caller.CallRewardedAd(c.index);
    EXPECT_EQ(Ads()._RVtype, c.kind);
    EXPECT_EQ(Ads().placement, c.placement);
    EXPECT_EQ(ShowRequests(), shows + 1);
    const auto shown = Analytics().find("ads", "show");
    EXPECT_EQ(shown.back()["placement"], c.placement);
    ASSERT_TRUE(RunUntil([&] { return !Sdk().isShowingFullscreenAd(); }));
  }
}

TEST_F(AdServiceTest, FailedLoadsAreRetriedAfter2To64SecondsAndAShowWithNoVideoSaysTryAgain) {
  Sdk().settings().fillRate = 0;  // no load finds an ad until it is raised
  std::vector<double> loadsAt;    // real seconds of each rewarded load once the SDK is up
  size_t seen = 0;
  auto watch = [&] {
    const auto loads = Analytics().find("ads", "load");
    for (; seen < loads.size(); ++seen)
      if (loads[seen]["format"] == "rewarded" &&
          loads[seen]["t"].get<double>() >= Sdk().settings().initSeconds &&
          (loadsAt.empty() || loads[seen]["t"].get<double>() > loadsAt.back() + 0.1))
        loadsAt.push_back(loads[seen]["t"].get<double>());
  };
  while (engine.time().unscaledTime < 200) {
    engine.runFrame();
    watch();
  }
  // A load fails 0.5 s after it is asked for; the retry waits 2, 4 … 64 s after the failure.
  const std::vector<double> gaps = {2.5, 4.5, 8.5, 16.5, 32.5, 64.5};
  ASSERT_GE(loadsAt.size(), gaps.size() + 1);
  for (size_t i = 0; i < gaps.size(); ++i)
    EXPECT_NEAR(loadsAt[i + 1] - loadsAt[i], gaps[i], 0.05)
        << "retry " << i << " at " << loadsAt[i + 1] << " after " << loadsAt[i];

  // A show request with no video: the toast, no show, and the waiting retry is not doubled.
  const int shows = ShowRequests();
  Ads().SetRVEnum(0);
  EXPECT_EQ(ShowRequests(), shows);
  engine::GameObject* toast = engine.find("Notification");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->getComponentInChildren<engine::ui::Text>(true)->text(), "Please Try Again");
  EXPECT_FALSE(Ads().shownVideo);
  EXPECT_EQ(Provider().retries(VornAdTypeFlag::Rewarded).nextWait(), 64);

  // A load that succeeds brings the schedule back to 2 s.
  Sdk().settings().fillRate = 1;
  VideoReady();
  EXPECT_EQ(Provider().retries(VornAdTypeFlag::Rewarded).nextWait(), 2);
}

TEST_F(AdServiceTest, TheClaimFlagIsSetBeforeTheClaimPaysAndTheFirstShowMovesLastRVTime) {
  LevelComplete& result = *engine.findObjectOfType<LevelComplete>(true);
  result.gameObject().setActive(true);
  result.loseText->setActive(true);
  std::vector<bool> flagAtPayout;
  AdGameLink::Get().payouts[RVtype::ClaimAnimal] = [&] {
    flagAtPayout.push_back(result.isClaim && !result.loseText->activeSelf());
    return true;
  };
  AdGameLink::Get().payouts[RVtype::DoubleCoins] = [&] {
    flagAtPayout.push_back(result.isClaim);
    return true;
  };
  VideoReady();
  EXPECT_EQ(Provider().lastRVTime, 0);
  Ads().SetRVEnum(2);  // any other placement leaves the flag alone
  EXPECT_FLOAT_EQ(Provider().lastRVTime, static_cast<float>(engine.time().unscaledTime));
  ASSERT_TRUE(RunUntil([&] { return !Sdk().isShowingFullscreenAd(); }));
  VideoReady();
  Ads().SetRVEnum(1);
  ASSERT_TRUE(RunUntil([&] { return !Sdk().isShowingFullscreenAd(); }));
  EXPECT_EQ(flagAtPayout, (std::vector<bool>{false, true}));
}

TEST_F(AdServiceTest, AVideoClosedBeforeItsRewardReportsItsEndAndPaysNothing) {
  int paid = 0;
  AdGameLink::Get().payouts[RVtype::Revive] = [&] { return ++paid > 0; };
  VideoReady();
  Ads().SetRVEnum(0);
  ASSERT_TRUE(RunUntil([&] { return Sdk().overlay().adShown(); }));
  ASSERT_TRUE(RunUntil([&] { return Sdk().closeAd(); }));  // the close control, once offered
  ASSERT_TRUE(RunUntil([&] { return !Sdk().isShowingFullscreenAd(); }));
  engine.runFrames(600);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Tokens(AttributionToken::RewardVideoEnd()), 1);
  EXPECT_EQ(Tokens(AttributionToken::RewardVideoCollect()), 0);
  EXPECT_EQ(DesignEvents("RV_Complete:revive:LevelSquence_1:"), 1);
}

TEST_F(AdServiceTest, TheBannerIsAlwaysReadyAndAHiddenBannerIsBackWithin4Seconds) {
  EXPECT_TRUE(Provider().IsAdReady(VornAdTypeFlag::Banner));
  EXPECT_FALSE(Provider().IsAdReady(VornAdTypeFlag::All));
  const std::string unit = Provider().bannerAdUnit();
  ASSERT_TRUE(RunUntil([&] { return Sdk().bannerState(unit).visible; }));
  Ads().HideBanner();
  EXPECT_FALSE(Sdk().bannerState(unit).visible);
  int frames = 0;
  while (!Sdk().bannerState(unit).visible && frames < 600) {
    engine.runFrame();
    ++frames;
  }
  EXPECT_LE(frames, 4 * 60 + 1);
}

// How one video ends, as the SDK reports it.
struct Ending {
  const char* name;
  ShowOutcome outcome;
  RewardOrder order;
  bool noFill;
  bool pays;
};

// What a payout kind changes in the game, measured before and after.
struct Kind {
  int index;  // the request index; -1: the upgrade panel's own request
  RVtype kind;
  // Readies the scene so the payout has something to pay into.
  std::function<void(AdServiceTest&)> prepare;
  // How many times it was paid, from the game's own state.
  std::function<int(AdServiceTest&)> paid;
};

TEST_F(AdServiceTest, EveryVideoEndingPaysEachKindExactlyOnceOrNever) {
  const std::vector<Ending> endings = {
      {"watched", ShowOutcome::watch, RewardOrder::normal, false, true},
      {"reward after hide", ShowOutcome::watch, RewardOrder::afterHide, false, true},
      {"double reward", ShowOutcome::watch, RewardOrder::twice, false, true},
      {"closed early", ShowOutcome::closeEarly, RewardOrder::twice, false, false},
      {"display failed", ShowOutcome::fail, RewardOrder::normal, false, false},
      {"no fill", ShowOutcome::watch, RewardOrder::normal, true, false},
  };
  int wallet = 0;
  const std::vector<Kind> kinds = {
      {0,
       RVtype::Revive,
       {},
       [](AdServiceTest& t) { return t.DesignEvents("ReviveOnGameOverRV:"); }},
      {2, RVtype::DoubleCoins,
       [&](AdServiceTest& t) {
         LevelComplete& result = *t.engine.findObjectOfType<LevelComplete>(true);
         UIManager::Instance()->levelComplete->setActive(true);
         result.gameObject().setActive(true);
         t.engine.runFrame();  // the screen's set-up, which starts it with no coins earned
         result.currentGold = 100;
         t.Game().coinMultiplier = 3;
         wallet = t.Coins().Balance();
       },
       [&](AdServiceTest& t) { return (t.Coins().Balance() - wallet) / 200; }},
      {1, RVtype::ClaimAnimal, [](AdServiceTest& t) { t.Game().levelManager = 1; },
       [](AdServiceTest& t) { return t.DesignEvents("AnimalClaimedRV:"); }},
      {5, RVtype::BonusClaimReward, [&](AdServiceTest& t) { wallet = t.Coins().Balance(); },
       [&](AdServiceTest& t) { return (t.Coins().Balance() - wallet) / 3000; }},
  };
  for (const Kind& k : kinds) {
    for (const Ending& e : endings) {
      SCOPED_TRACE(std::string(kRVtypeNames.Name(k.kind)) + ", " + e.name);
      VideoReady();
      Sdk().settings().rewardOrder = e.order;
      Sdk().setShowPolicy([&](const engine::AdInfo&) { return e.outcome; });
      if (e.noFill) {
        Sdk().settings().fillRate = 0;
        Ads().SetRVEnum(k.index == 0 ? 2 : 0);  // uses up the loaded video
        ASSERT_TRUE(RunUntil([&] { return !Sdk().isShowingFullscreenAd(); }));
        engine.runFrames(60);
      }
      if (k.prepare) k.prepare(*this);
      const int before = k.paid(*this);
      const int ends = Tokens(AttributionToken::RewardVideoEnd());
      Ads().SetRVEnum(k.index);
      RunUntil([&] { return !Sdk().isShowingFullscreenAd(); });
      engine.runFrames(60);  // a late reward comes after the hide
      EXPECT_EQ(k.paid(*this) - before, e.pays ? 1 : 0);
      const bool shown = !e.noFill && e.outcome != ShowOutcome::fail;
      EXPECT_EQ(Tokens(AttributionToken::RewardVideoEnd()) - ends, shown ? 1 : 0);
      Sdk().settings().fillRate = 1;
      Sdk().settings().rewardOrder = RewardOrder::normal;
      Sdk().setShowPolicy({});
    }
  }
}

}  // namespace
