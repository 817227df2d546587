// The interstitial pacing in the real game scene with the boot scene's ad services.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsSuite.h"
#include "game/ads/InterOpen.h"
#include "game/ads/IntertitialTimer.h"
#include "game/ads/MediationAdProvider.h"
#include "game/scenes/AdServices.h"
#include "tests/game/flow/FlowScene.h"

namespace {

// Drives the interstitial pacing rules frame by frame against the real scene. The constructor
// builds the ad services before it loads the scene, and the helpers then reach the provider, timer
// and loader through their singletons, which must exist by that time. A test moves the clock by
// running frames, back-dates the stored times of earlier ads instead of waiting for them, and
// reads the result from the interstitial count, the timer's flag or the loader canvas.
class PacingTest : public FlowScene {
 protected:
  PacingTest() {
    scenes::BuildAdServices(engine);
    Load();
  }
  // The condition is tested before each frame, so one that already holds costs no frame. The
  // default limit is 12000 frames, 200 s at 60 frames per second.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 200) {
    for (int i = 0; i < maxFrames; ++i, engine.runFrame())
      if (done()) return true;
    return false;
  }
  void Remote(const std::string& key, int value) {
    engine.system<engine::AnalyticsSuite>().remoteSettings().set(key, value);
  }
  MediationAdProvider& Provider() { return *MediationAdProvider::Instance(); }
  IntertitialTimer& Timer() { return *IntertitialTimer::Instance(); }
  InterOpen& Open() { return *InterOpen::Instance(); }
  bool LoaderUp() { return Open()._canvas->activeSelf(); }
  void Resume() {
    engine.notifyAppPause(true);
    engine.runFrame();
    engine.notifyAppPause(false);
    engine.runFrame();
  }
};

TEST_F(PacingTest, TheResultScreenInterstitialNeedsTheFlagTheLevelAndMoreThanTheVideoCooldown) {
  struct Case {
    const char* name;
    bool flag;
    int level, minLevel;
    float sinceVideo;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"timer not passed", false, 5, 0, 100, false},
      {"below the minimum level", true, 2, 3, 100, false},
      {"video cooldown not passed (strict)", true, 5, 0, 30, false},
      {"all passed", true, 5, 5, 30.5f, true},
  };
  Remote("ads_inter_cooldownRV", 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With an ad ready, a count that stays at zero comes from the pacing rules and not from an ad
    // still loading.
    ASSERT_TRUE(RunUntil([&] { return Provider().IsAdReady(VornAdTypeFlag::Interstitial); }));
    RunUntil([&] { return engine.time().unscaledTime > 40; });
    Remote("ads_inter_minLevel", c.minLevel);
    Store(StoredKeys::LevelManager, c.level);
    Timer().isShowIntertitial = c.flag;
    // At 40 s on the clock, a sinceVideo of 30.5 stores 9.5. Exactly 30 must still be refused with
    // the cooldown at 30.
    Provider().lastRVTime = static_cast<float>(engine.time().unscaledTime) - c.sinceVideo;
    const int before = Provider().counts.interstitials;
    Provider().ShowInterstitial();
    EXPECT_EQ(Provider().counts.interstitials - before, c.shown ? 1 : 0);
    EXPECT_EQ(Timer().isShowIntertitial, c.flag && !c.shown) << "a blocked request keeps the flag";
    RunUntil([&] { return !engine.system<engine::AdMediation>().isShowingFullscreenAd(); });
  }
}

TEST_F(PacingTest, TheTimerCountsGameTimeOnlyAndWaits14SecondsMoreAfterAnAppOpenAd) {
  Timer().timeToShow = 10;
  Timer().ResetTimer();
  engine.setTimeScale(0);
  // These 20 s of frames are twice timeToShow, so a timer running on unscaled time would set the
  // flag here.
  engine.runFrames(60 * 20);
  EXPECT_FALSE(Timer().isShowIntertitial) << "time at scale 0 does not count";
  engine.setTimeScale(1);
  engine.runFrames(60 * 10 + 2);
  EXPECT_TRUE(Timer().isShowIntertitial);
  Timer().AfterInterOpenShowed();
  // 23 s falls just short of 10 + 14 = 24, and the 2 s after it pass that mark.
  engine.runFrames(60 * 23);
  EXPECT_FALSE(Timer().isShowIntertitial);
  engine.runFrames(60 * 2);
  EXPECT_TRUE(Timer().isShowIntertitial) << "timeToShow + 14 s";
}

TEST_F(PacingTest, AResumeOpensTheLoaderAfterTheCooldownAndNotAfterThisGamesOwnAd) {
  Resume();
  engine.runFrames(30);
  EXPECT_FALSE(LoaderUp()) << "within the first 90 s";

  // Past the first 90 s, the flag set next is what keeps the loader down.
  RunUntil([&] { return engine.time().unscaledTime > 91; });
  InterOpen::isReturnedFromInter = true;
  Resume();
  engine.runFrames(30);
  EXPECT_FALSE(LoaderUp()) << "back from this game's own interstitial";
  EXPECT_FALSE(InterOpen::isReturnedFromInter || InterOpen::isReturnedFromRewarded);

  Remote("ads_InterOpen_AppResume", 0);  // off: the loader still shows, no ad follows
  const int shown = Provider().counts.interstitials;
  Resume();
  engine.runFrames(30);
  EXPECT_TRUE(LoaderUp());
  engine.runFrames(60 * 2);
  EXPECT_FALSE(LoaderUp()) << "up for ads_InterOpen_delay";
  EXPECT_EQ(Provider().counts.interstitials, shown);

  Remote("ads_InterOpen_AppResume", 1);
  // The resume before this came at about 92 s, so at 190 more than 90 s have gone by since then as
  // well.
  RunUntil([&] { return engine.time().unscaledTime > 190; });
  InterOpen::lastInterstitialShowTime = static_cast<float>(engine.time().unscaledTime) - 30;
  Resume();
  engine.runFrames(60 * 3);
  EXPECT_EQ(Provider().counts.interstitials, shown + 1) << "30 s since the last ad is enough";
}

}  // namespace
