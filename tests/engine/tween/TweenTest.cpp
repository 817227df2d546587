/*
 * Compares tweens with positions, scales and angles worked out for known game times. Most tests
 * start a tween on a fresh object, run the engine to a chosen moment and check the value there, so
 * they rely on linear progress and on 1/60 s frames. Others cover loops, delays, callbacks, real
 * time, cancelling and the death of the object.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Runs the engine to the given game time on 1/60 s frames (the clock starts at 0).
void runTo(Engine& engine, double seconds) {
  while (engine.time().time < seconds - 1e-6) engine.runFrame();
}

}  // namespace

TEST(Tween, PingPongScaleAtKnownTimes) {
  Engine engine;
  auto& o = engine.createObject("o");
  // Goes from 1 to 0.75 in 0.5 s and back in the next 0.5 s, so 0.25 s and 0.75 s both give 0.875.
  // Without a count the loop has no end, and the object is still tweening after the last case.
  tween::scale(o, glm::vec3(0.75f), 0.5f).setLoopPingPong();
  const struct {
    double at;
    float scale;
  } cases[] = {{0.25, 0.875f}, {0.5, 0.75f}, {0.75, 0.875f}, {1.0, 1.0f}, {1.25, 0.875f}};
  for (const auto& c : cases) {
    runTo(engine, c.at);
    EXPECT_NEAR(o.transform().localScale().x, c.scale, 1e-3f) << "at " << c.at;
  }
  EXPECT_TRUE(tween::isTweening(o));
}

// A loop count is the number of whole cycles run, a ping-pong cycle being there and back; the
// tween then completes once, at the end of its last cycle.
TEST(Tween, FiniteLoopsRunTheirCountOfCyclesThenComplete) {
  // In the row with three restarts the last cycle begins at 0.5 s, so 0.6 s is 0.1 / 0.25 = 0.4 of
  // the way. In the single ping-pong the way back begins at 0.25 s; at 0.4 s it is 0.6 done, which
  // leaves x at 0.4.
  const struct {
    bool pingPong;
    int count;
    double midway;  // a time in the last cycle, and where the object is then
    float midwayX;
    double end;
    float endX;
  } cases[] = {{false, 1, 0.1, 0.4f, 0.25, 1},
               {false, 3, 0.6, 0.4f, 0.75, 1},
               {true, 1, 0.4, 0.4f, 0.5, 0},
               {true, 2, 0.9, 0.4f, 1.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pingPong ? "ping-pong" : "restart") + " x" +
                 std::to_string(c.count));
    Engine engine;
    auto& o = engine.createObject("o");
    int completed = 0;
    Tween& t = tween::moveX(o, 1, 0.25f).setOnComplete([&] { ++completed; });
    if (c.pingPong) {
      t.setLoopPingPong(c.count);
    } else {
      t.setLoopRestart(c.count);
    }
    runTo(engine, c.midway);
    EXPECT_NEAR(o.transform().position().x, c.midwayX, 1e-3f);
    // Checking two frames before and two after the end leaves room for rounding in the summed
    // frame times.
    runTo(engine, c.end - 2.0 / 60);
    EXPECT_EQ(completed, 0);
    runTo(engine, c.end + 2.0 / 60);
    EXPECT_EQ(completed, 1);
    // Compared exactly: the last step must set the end value itself, not a sum that comes close to
    // it.
    EXPECT_EQ(o.transform().position().x, c.endX);
    EXPECT_FALSE(tween::isTweening(o));
  }
}

TEST(Tween, PunchAndShakeEndWhereTheyBegan) {
  Engine engine;
  auto& punched = engine.createObject("p");
  auto& shaken = engine.createObject("s");
  // Starting at 2 shows that the shake returns to the object's own scale and not simply to 1.
  shaken.transform().setLocalScale({2, 2, 2});
  tween::punchScale(punched, glm::vec3(1.3f), 0.4f);
  tween::shakeScale(shaken, glm::vec3(0.5f), 0.4f);
  float peak = 0;
  // Thirty frames are 0.5 s, beyond the 0.4 s that both tweens last.
  for (int i = 0; i < 30; ++i) {
    engine.runFrame();
    peak = std::max(peak, punched.transform().localScale().x);
  }
  // The peak goes past 1.3 because the vector is a push away from the starting scale, not a size
  // to settle at.
  EXPECT_GT(peak, 1.5f);
  EXPECT_EQ(punched.transform().localScale(), glm::vec3(1));
  EXPECT_EQ(shaken.transform().localScale(), glm::vec3(2));
  EXPECT_FALSE(tween::isTweening(punched));
}

TEST(Tween, DelayCallbacksAndAxisMoves) {
  Engine engine;
  auto& o = engine.createObject("o");
  o.transform().setLocalPosition({5, 0, 7});
  int started = 0, completed = 0;
  // Begins at a value outside the 0 to 1 progress range, so the final 1 must come from an update.
  float lastProgress = -1;
  tween::moveLocalY(o, 1, 0.5f)
      .setDelay(0.25f)
      .setOnStart([&] { ++started; })
      .setOnUpdate([&](float p) { lastProgress = p; })
      .setOnComplete([&] { ++completed; });
  // Runs alongside the delayed move on the same object. Each one may write only its own axis, so z
  // must still be 7 at the end.
  tween::moveLocalX(o, 0, 0.5f);
  runTo(engine, 0.2);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(o.transform().localPosition().y, 0);
  // Past the delay plus the duration, 0.25 + 0.5 = 0.75 s.
  runTo(engine, 1.0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(lastProgress, 1);
  EXPECT_EQ(o.transform().localPosition(), glm::vec3(0, 1, 7));
}

// A delay that ends between two frames hands the rest of that frame to the tween, which then runs
// on its timeline: at any time it is (time - delay) / duration of the way.
TEST(Tween, ADelayEndingBetweenFramesLosesNoTime) {
  Engine engine;
  auto& o = engine.createObject("o");
  tween::moveX(o, 1, 0.5f).setDelay(0.125f);
  // The delay of 0.125 s is 7.5 frames, so it ends in the middle of the eighth. The expected
  // positions are 0.25 and 0.75; starting at the next whole frame would leave the tween half a
  // frame behind.
  for (const double at : {0.25, 0.5}) {
    runTo(engine, at);
    EXPECT_NEAR(o.transform().position().x, (at - 0.125) / 0.5, 1e-4) << "at " << at;
  }
}

TEST(Tween, ValueTweensInRealTimeIgnoreTheTimeScale) {
  Engine engine;
  auto& o = engine.createObject("o");
  std::vector<float> seen;
  tween::value(o, 5.0f, 0.0f, 5.0f).setIgnoreTimeScale().setOnUpdate([&](float v) {
    seen.push_back(v);
  });
  // With game time standing still, runTo() would never return, so this test counts frames instead.
  engine.setTimeScale(0);
  // 150 frames are 2.5 s of the 5 s, half way from 5 to 0.
  engine.runFrames(150);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 2.5f, 1e-3f);
  engine.runFrames(150);
  EXPECT_EQ(seen.back(), 0.0f);
}

TEST(Tween, RotateByRestartsWithoutEndAndSpeedSetsTheDuration) {
  Engine engine;
  auto& spinner = engine.createObject("spinner");
  tween::rotateAround(spinner, {0, 1, 0}, 360, 0.25f).setLoopRestart();
  // Only the axis's direction counts.
  auto& stretched = engine.createObject("stretched");
  tween::rotateAround(stretched, {0, 3, 0}, 360, 0.25f).setLoopRestart();
  // 0.15 / 0.25 of a full turn is 216 degrees.
  runTo(engine, 0.15);
  EXPECT_NEAR(spinner.transform().localEulerAngles().y, 216, 1e-2f);
  EXPECT_NEAR(stretched.transform().localEulerAngles().y, 216, 1e-2f);
  runTo(engine, 1.0);
  EXPECT_TRUE(tween::isTweening(spinner));

  auto& javelin = engine.createObject("javelin");
  // The speed replaces the duration of 0: ten units at 10 per second take 1 s. The move starts at
  // game time 1.0, so it is half done at 1.5 and over by 2.1.
  tween::move(javelin, {0, 0, 10}, 0).setSpeed(10);
  runTo(engine, 1.5);
  EXPECT_NEAR(javelin.transform().position().z, 5, 1e-3f);
  runTo(engine, 2.1);
  EXPECT_EQ(javelin.transform().position().z, 10);
}

TEST(Tween, StopAllAndDeathWithTheObject) {
  Engine engine;
  auto& a = engine.createObject("a");
  auto& b = engine.createObject("b");
  int completed = 0;
  tween::moveX(a, 10, 1).setOnComplete([&] { ++completed; });
  tween::scale(a, glm::vec3(2), 1);
  tween::moveX(b, 10, 1).setOnComplete([&] { ++completed; });
  engine.runFrame();
  tween::cancelAll(a);
  engine.destroy(b);
  // Longer than the 1 s tweens, so one that had survived would have completed and been counted.
  engine.runFrames(70);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(engine.tweens().count(), 0u);
  // The single frame before the cancel moved it about 10 / 60 = 0.17; cancelling leaves it there
  // and does not jump to the end.
  EXPECT_LT(a.transform().position().x, 1);
}

TEST(Tween, RotateToTakesTheShortWayRound) {
  Engine engine;
  auto& o = engine.createObject("o");
  // -10 is the same angle as 350. The short way to 10 is 20 degrees through 0, while counting down
  // from 350 would pass 180 at half time.
  o.transform().setLocalEulerAngles({0, -10, 0});
  tween::rotateLocalY(o, 10, 0.35f).setLoopPingPong();
  runTo(engine, 0.175);
  // 0.175 s is 10.5 frames, so runTo() stops after 11, when the angle is already about 0.48. That
  // is why the tolerance is 0.5.
  EXPECT_NEAR(o.transform().localEulerAngles().y, 0, 0.5f);
  runTo(engine, 0.35);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 10, 0.5f);
}
