/*
 * Checks the coin shower that flies from a start point or area to the coin counter, in its three
 * patterns: a queue, a crowd and a mix of both. Build makes a small canvas, lets the test
 * configure the animator and runs one frame; AnimateCoins then starts a shower, and the tests step
 * the engine frame by frame and look at the coins left in the scene. Times are given in seconds
 * and turned into frames at 60 per second, so the frame counts depend on that step. The counter's
 * scale is watched as well, since each landing shakes it.
 */
#include "game/progression/CoinAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiObjects.h"

namespace {

using KALDOR::CoinAnimator;
using KALDOR::CoinSimulationType;

// Has to match the engine's frame step, because waits and landings are found by counting frames.
constexpr int kFramesPerSecond = 60;

// A canvas with a coin counter in its top right corner, a spawn area and the animator, configured
// by the test before the animator's set-up runs.
class CoinAnimatorTest : public ::testing::Test {
 protected:
  CoinAnimator& Build(const std::function<void(CoinAnimator&)>& configure = {},
                      bool withCanvas = true) {
    // Lets one test build several times: the objects of the last build go first, or their coins
    // and counters would be found among the new ones.
    for (engine::GameObject* root : roots) engine.destroyImmediate(*root);
    // Holds back the set-up of the new components until endBuild, so the animator sees the
    // configured fields and not its defaults.
    engine.beginBuild();
    engine::GameObject& canvas = withCanvas ? engine::ui::createCanvas(engine, "Canvas")
                                            : engine::ui::createUiObject(engine, "Screen", nullptr);
    counter = &engine::ui::createUiObject(engine, "Counter", &canvas.transform());
    // Anchored to the top right corner and 100 units in from it on both axes.
    Rect(*counter).set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {80, 80});
    area = &engine::ui::createUiObject(engine, "Area", &canvas.transform());
    // 400 by 200 units, centred 300 below the middle of the canvas; the area test takes its limits
    // from this size.
    Rect(*area).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 200});
    origin = &engine::ui::createUiObject(engine, "Origin", &canvas.transform());
    Rect(*origin).set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {10, 10});
    auto& coins = engine.createObject("CoinAnimator").addComponent<CoinAnimator>();
    if (withCanvas) coins._canvas = canvas;
    coins._destination = *counter;
    coins._origin = *origin;
    coins._coinSprite = engine::ui::Sprites::get("coin");
    coins._size = {50, 50};
    // Runs after the defaults above, so a test can override or clear any of them.
    if (configure) configure(coins);
    roots = {&canvas, &coins.gameObject()};
    engine.endBuild();
    engine.runFrame();
    return coins;
  }

  static engine::ui::RectTransform& Rect(engine::GameObject& object) {
    return *object.getComponent<engine::ui::RectTransform>();
  }

  // The coins flying or waiting anywhere in the scene (the hidden template is not one).
  std::vector<engine::GameObject*> Coins() const {
    std::vector<engine::GameObject*> found;
    // A landed coin is queued for destruction and may still be found for a moment, so it is left
    // out here.
    for (engine::ui::Image* image : engine.findObjectsOfType<engine::ui::Image>())
      if (image->gameObject().name() == "Coin" && !image->gameObject().destroyQueued())
        found.push_back(&image->gameObject());
    return found;
  }

  // Runs the frames one at a time and notes, per frame, how many coins have landed so far (a
  // landed coin is removed).
  std::vector<int> LandingsPerFrame(int frames) {
    // References instead of plain pointers: they turn empty when a coin is destroyed, which is one
    // of the two signs of a landing.
    std::vector<engine::Ref<engine::GameObject>> seen;
    std::vector<int> landed;
    for (int i = 0; i < frames; ++i) {
      // Coins are noted before each frame, so one that appears during a frame is picked up at the
      // start of the next, well before it can land.
      for (engine::GameObject* coin : Coins())
        if (std::find(seen.begin(), seen.end(), engine::Ref(*coin)) == seen.end())
          seen.emplace_back(*coin);
      engine.runFrame();
      // The count covers all coins seen so far and never falls; entry i is the total after i + 1
      // frames.
      landed.push_back(static_cast<int>(std::count_if(
          seen.begin(), seen.end(), [](const auto& c) { return !c || c->destroyQueued(); })));
    }
    return landed;
  }

  engine::Engine engine;
  std::vector<engine::GameObject*> roots;  // of the last build, removed by the next
  engine::GameObject* counter = nullptr;
  engine::GameObject* area = nullptr;
  engine::GameObject* origin = nullptr;
};

// With 4 coins 0.25 s apart and 0.5 s flights, each pattern lands its coins when its timeline
// says: the queue one by one from the origin, the crowd all together after gathering for 1 s, the
// mix one by one with a pause of one spawn gap before each flight.
TEST_F(CoinAnimatorTest, EachPatternLandsItsCoinsOnItsTimeline) {
  struct Case {
    CoinSimulationType pattern;
    std::vector<double> landings;  // seconds after the request
  };
  const Case cases[] = {
      {CoinSimulationType::Linear, {0.5, 0.75, 1.0, 1.25}},
      {CoinSimulationType::Crowd, {2.5, 2.5, 2.5, 2.5}},
      {CoinSimulationType::Both, {0.75, 1.0, 1.25, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pattern));
    CoinAnimator& coins = Build([&](CoinAnimator& a) {
      a._coinSimulationType = c.pattern;
      a._amount = 4;
      a._delay = 0.25f;
      a._timeToReachDestination = 0.5f;
    });
    // 0.5 + 0.25 * 4 + 1 = 2.5 s, which is also when the crowd lands: 1 s to appear, 1 s to gather
    // and 0.5 s to fly.
    EXPECT_FLOAT_EQ(coins.Delay(), 0.5f + 0.25f * 4 + 1);
    EXPECT_FLOAT_EQ(coins.SpawnTimeDelay(), 1);
    coins.AnimateCoins();
    const int frames = 3 * kFramesPerSecond;
    const std::vector<int> landed = LandingsPerFrame(frames);
    for (size_t i = 0; i < c.landings.size(); ++i) {
      // Frame f (0-based) ends 1/60 s after the request times f + 1.
      const int due = static_cast<int>(c.landings[i] * kFramesPerSecond + 0.5) - 1;
      // Allows for a frame or so of rounding on either side. Coin i must not have landed two
      // frames before it is due and must have landed one frame after. For the crowd all four share
      // one frame, so the count jumps from 0 to 4.
      EXPECT_LE(landed[due - 2], static_cast<int>(i)) << "coin " << i << " lands early";
      EXPECT_GE(landed[due + 1], static_cast<int>(i) + 1) << "coin " << i << " lands late";
    }
    EXPECT_TRUE(Coins().empty()) << "every landed coin is removed";
    EXPECT_EQ(counter->transform().localScale(), glm::vec3(1)) << "the shakes leave it at rest";
  }
}

TEST_F(CoinAnimatorTest, QueuedCoinsLeaveTheOriginAndCrowdsSpreadOverTheCanvas) {
  CoinAnimator& queue =
      Build([](CoinAnimator& a) { a._coinSimulationType = CoinSimulationType::Linear; });
  queue.AnimateCoins();
  // The first coin is there as soon as the request returns, before any frame has run.
  ASSERT_EQ(Coins().size(), 1u);
  EXPECT_EQ(glm::vec2(Coins()[0]->transform().position()),
            glm::vec2(origin->transform().position()));

  // Uses the animator's defaults: the crowd pattern, ten coins and the whole canvas as spawn area.
  CoinAnimator& crowd = Build();
  EXPECT_FLOAT_EQ(crowd.GetWidth(), 1080);
  EXPECT_FLOAT_EQ(crowd.GetHeight(), 1920);
  crowd.AnimateCoins();
  // Late enough for all ten to have appeared and too early for any to have landed.
  engine.runFrames(2 * kFramesPerSecond);
  ASSERT_EQ(Coins().size(), 10u);
  for (engine::GameObject* coin : Coins()) {
    const glm::vec2 at = Rect(*coin).anchoredPosition();
    // Half of 1080 and half of 1920, as positions are measured from the middle of the canvas.
    EXPECT_LE(std::abs(at.x), 540);
    EXPECT_LE(std::abs(at.y), 960);
  }
}

// With an amount of 0 the routine still waits its second and then ends without a landing. Frames
// 58 and 62 lie on either side of the 60 that make up that second.
TEST_F(CoinAnimatorTest, NoCoinsMeansNoShowerButTheCrowdStillGathers) {
  CoinAnimator& coins = Build([](CoinAnimator& a) { a._amount = 0; });
  coins.AnimateCoins();
  EXPECT_GT(engine.routines().count(), 0u);
  engine.runFrames(kFramesPerSecond - 2);
  EXPECT_GT(engine.routines().count(), 0u) << "the crowd waits its second";
  engine.runFrames(4);
  EXPECT_EQ(engine.routines().count(), 0u);
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(counter->transform().localScale(), glm::vec3(1));
}

TEST_F(CoinAnimatorTest, ACustomAreaHostsTheCoinsAndKeepsThemInside) {
  CoinAnimator& coins = Build([this](CoinAnimator& a) {
    a._useCustomArea = true;
    a._customArea = Rect(*area);
    a._shouldBeInsideTheArea = true;
    a._amount = 40;
    // One coin per frame, so all 40 are out within 45 frames and still gathering.
    a._delay = 1.0f / 60;
  });
  // The usable size is 25 less than the area on each axis, which gives 375 by 175 and limits of
  // 187.5 and 87.5 from the middle.
  EXPECT_FLOAT_EQ(coins.GetWidth(), 400 - 25);
  EXPECT_FLOAT_EQ(coins.GetHeight(), 200 - 25);
  coins.AnimateCoins();
  engine.runFrames(45);
  ASSERT_EQ(Coins().size(), 40u);
  // Start values beyond any real position, so the first coin sets both ends.
  glm::vec2 low(1e9f), high(-1e9f);
  for (engine::GameObject* coin : Coins()) {
    EXPECT_EQ(coin->transform().parent(), &area->transform());
    const glm::vec2 at = Rect(*coin).anchoredPosition();
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  EXPECT_GE(low.x, -187.5f);
  EXPECT_LE(high.x, 187.5f);
  EXPECT_GE(low.y, -87.5f);
  EXPECT_LE(high.y, 87.5f);
  // Staying inside would also hold for coins piled on one point, so a minimum spread is asked for
  // too.
  EXPECT_GT(high.x - low.x, 250) << "spread over the area, not heaped";
  EXPECT_GT(high.y - low.y, 100);
}

TEST_F(CoinAnimatorTest, TwoRequestsRunTwoShowersThatBothShakeTheCounter) {
  CoinAnimator& coins = Build([](CoinAnimator& a) {
    a._coinSimulationType = CoinSimulationType::Linear;
    a._amount = 3;
    a._delay = 0.5f;
    a._timeToReachDestination = 0.25f;
  });
  coins.AnimateCoins();
  engine.runFrames(6);
  coins.AnimateCoins();
  EXPECT_EQ(Coins().size(), 2u);
  const std::vector<int> landed = LandingsPerFrame(2 * kFramesPerSecond);
  EXPECT_EQ(landed.back(), 6) << "every coin of either shower lands";
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(counter->transform().localScale(), glm::vec3(1));
}

TEST_F(CoinAnimatorTest, EveryLandingShakesTheCounterFromItsRestScale) {
  CoinAnimator& coins = Build([](CoinAnimator& a) {
    a._coinSimulationType = CoinSimulationType::Linear;
    a._amount = 2;
    a._delay = 0.5f;
    a._timeToReachDestination = 0.25f;
  });
  // A rest scale other than 1 shows that a shake returns to the scale it found and not to a fixed
  // value.
  counter->transform().setLocalScale(glm::vec3(2));
  coins.AnimateCoins();
  engine.runFrames(6);
  coins.AnimateCoins();
  // Landings at 0.25, 0.35, 0.75 and 0.85 s; each shake lasts 0.25 s, so they overlap in pairs.
  float widest = 0;
  // Covers 0.1 s to 1.1 s, and the last shake ends at 0.85 + 0.25 = 1.1 s, so the scale has to be
  // back at rest right after the loop.
  for (int i = 0; i < kFramesPerSecond; ++i) {
    engine.runFrame();
    const float away = std::abs(counter->transform().localScale().x - 2);
    widest = std::max(widest, away);
    // If an overlapping shake took the shaken scale as its rest, the offsets would add up and pass
    // this limit.
    EXPECT_LT(away, 0.125f + 1e-4f) << "frame " << i << ": a shake started from a shaken scale";
  }
  // Without this the test would also pass if the counter never moved.
  EXPECT_GT(widest, 0.02f);
  EXPECT_EQ(counter->transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(CoinAnimatorTest, InTheMixEachCoinFliesToWhereTheCounterWasWhenItAppeared) {
  CoinAnimator& coins = Build([](CoinAnimator& a) {
    a._coinSimulationType = CoinSimulationType::Both;
    a._amount = 2;
    a._delay = 0.5f;
    a._timeToReachDestination = 0.5f;
  });
  // Both coins wait 0.5 s and fly for 0.5 s. The first appears at once and the second at 0.5 s, so
  // the counter's move at 0.1 s falls between them.
  coins.AnimateCoins();
  engine::GameObject* first = Coins().at(0);
  const glm::vec3 was = counter->transform().position();
  engine.runFrames(6);
  // Moves the counter about 850 units away, so a distance below 60 clearly tells the old target
  // from the new one.
  counter->transform().setPosition(was - glm::vec3(600, 600, 0));
  const glm::vec3 now = counter->transform().position();
  engine.runFrames(52);  // the first coin's flight starts at 0.5 s and is nearly over at 0.95 s
  ASSERT_FALSE(first->destroyQueued());
  EXPECT_LT(glm::distance(first->transform().position(), was), 60);
  // 62 frames have now passed: the first coin landed at frame 60, and the one found here is the
  // second.
  engine.runFrames(4);
  engine::GameObject* second = Coins().at(0);
  engine.runFrames(25);  // its flight ends at 1.5 s
  ASSERT_FALSE(second->destroyQueued());
  EXPECT_LT(glm::distance(second->transform().position(), now), 60)
      << "the second coin appeared after the move";
}

TEST_F(CoinAnimatorTest, FlightsInRealTimeGoOnWhileTheGameStandsStill) {
  CoinAnimator& coins = Build([](CoinAnimator& a) {
    a._coinSimulationType = CoinSimulationType::Linear;
    a._ignoreTimeScale = true;
    a._timeToReachDestination = 0.5f;
  });
  // Stopped after the build. A flight on game time would hang at its start, and the first coin
  // would still be found after 60 frames.
  engine.setTimeScale(0);
  coins.AnimateCoins();
  engine.runFrames(kFramesPerSecond);
  EXPECT_TRUE(Coins().empty()) << "the first coin has landed";
}

// A missing sprite is logged but the animator stays on; a missing template or area switches it
// off, and later requests then produce no coins.
TEST_F(CoinAnimatorTest, SetUpFaultsAreLoggedAndAMissingPieceSwitchesTheAnimatorOff) {
  struct Case {
    const char* fault;
    std::function<void(CoinAnimator&)> configure;
    const char* message;
    bool switchedOff;
  };
  const Case cases[] = {
      {"no sprite", [](CoinAnimator& a) { a._coinSprite = nullptr; }, "Coin Sprite is empty.",
       false},
      {"no template", [](CoinAnimator& a) { a._useTemplate = true; },
       "Coin image template is empty.", true},
      {"no area", [](CoinAnimator& a) { a._useCustomArea = true; },
       "You want to use custom area but the area field is empty.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Opened before Build, because the errors are logged while the animator sets itself up.
    engine::LogCapture log;
    CoinAnimator& coins = Build(c.configure);
    EXPECT_EQ(log.count(engine::LogLevel::error, c.message), 1);
    EXPECT_EQ(coins.enabled(), !c.switchedOff);
    if (!c.switchedOff) continue;
    coins.AnimateCoins();
    engine.runFrames(kFramesPerSecond);
    EXPECT_TRUE(Coins().empty()) << "a switched-off animator ignores requests";
  }

  engine::LogCapture log;
  CoinAnimator& lost = Build({}, false);
  EXPECT_EQ(
      log.count(engine::LogLevel::error, "Please drag the main canvas of the scene to _canvas."),
      1);
  // Without a canvas or an area there is nothing to measure, so both sizes come out as 0.
  EXPECT_FLOAT_EQ(lost.GetWidth(), 0);
  EXPECT_FLOAT_EQ(lost.GetHeight(), 0);
}

}  // namespace
