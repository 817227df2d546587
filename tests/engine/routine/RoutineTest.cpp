/*
 * Checks when coroutines and delayed calls run, by stepping the engine a known number of frames
 * and comparing what was logged. A Waiter component supplies the routines; each test starts some
 * with startRoutine, advances the engine and reads the log. The frame counts rest on a step of a
 * sixtieth of a second, so half a second is 30 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Its routines write to the log around their waits, so the entries show how far each one got and
// in what order.
class Waiter : public Component {
 public:
  std::vector<std::string> log;
  bool gate = false;

  Routine gameWait(float seconds) {
    log.push_back("begin");
    co_await WaitForSeconds{seconds};
    log.push_back("game");
  }
  Routine realWait(float seconds) {
    co_await WaitForRealSeconds{seconds};
    log.push_back("real");
  }
  Routine frames() {
    co_await NextFrame{};
    log.push_back("next@" + std::to_string(engine().time().frameCount));
    co_await EndOfFrame{};
    log.push_back("end@" + std::to_string(engine().time().frameCount));
  }
  Routine untilGate() {
    // The condition reads gate through this, so the routine must not outlive the component.
    co_await WaitUntil{[this] { return gate; }};
    log.push_back("gate");
  }
  Routine child() {
    co_await WaitForSeconds{0.1f};
    log.push_back("child");
  }
  Routine parent() {
    co_await child();
    log.push_back("parent");
  }
  Routine stopsItself() {
    log.push_back("before");
    // Called from inside the running routine, whose code still executes up to the next co_await.
    stopAllRoutines();
    co_await NextFrame{};
    log.push_back("after");
  }
};

}  // namespace

TEST(Routine, RunsToItsFirstWaitAtOnceAndResumesInGameTime) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  w.startRoutine(w.gameWait(0.5f));
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));
  // 29 frames are about 0.483 s, just short of the wait; the 30th reaches 0.5 s.
  engine.runFrames(29);
  EXPECT_EQ(w.log.size(), 1u);
  engine.runFrames(1);
  EXPECT_EQ(w.log.back(), "game");
}

TEST(Routine, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  engine.setTimeScale(0);
  w.startRoutine(w.gameWait(0.1f));
  w.startRoutine(w.realWait(0.5f));
  // One real second passes, enough for the 0.5 s real wait, while game time does not move.
  engine.runFrames(60);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real"}));
  engine.setTimeScale(1);
  // Six frames make 0.1 s, and the seventh leaves room for rounding.
  engine.runFrames(7);
  EXPECT_EQ(w.log.back(), "game");
}

// After a pause game time lags real time; a wait started then still counts its seconds from now,
// each on its own clock: one real second, and half a game second at half speed, are both 60 frames.
TEST(Routine, WaitsStartedAfterAPauseCountFromThenOnTheirOwnClock) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  engine.setTimeScale(0);
  engine.runFrames(120);
  engine.setTimeScale(0.5f);
  w.startRoutine(w.realWait(1));
  w.startRoutine(w.gameWait(0.5f));
  // After 59 frames the real wait stands at 59/60 s and the game wait at 59/120 s, both one frame
  // short.
  engine.runFrames(59);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin"}));
  engine.runFrame();
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real", "game"}));
}

TEST(Routine, NextFrameEndOfFrameAndConditions) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  // Brings the frame count to 1 before the start, so NextFrame resumes in frame 2 and EndOfFrame
  // later in that same frame.
  engine.runFrame();
  w.startRoutine(w.frames());
  w.startRoutine(w.untilGate());
  engine.runFrames(3);
  EXPECT_EQ(w.log, (std::vector<std::string>{"next@2", "end@2"}));
  // Opening the gate resumes nothing by itself; the condition is looked at when a frame runs.
  w.gate = true;
  engine.runFrame();
  EXPECT_EQ(w.log.back(), "gate");
}

TEST(Routine, AwaitingARoutineRunsItToItsEnd) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  w.startRoutine(w.parent());
  engine.runFrames(7);
  EXPECT_EQ(w.log, (std::vector<std::string>{"child", "parent"}));
}

TEST(Routine, DiesWithItsObjectButNotWithItsDisabledComponent) {
  Engine engine;
  auto& object = engine.createObject("w");
  auto& w = object.addComponent<Waiter>();
  w.setEnabled(false);
  w.startRoutine(w.gameWait(0.1f));
  engine.runFrames(7);
  EXPECT_EQ(w.log.back(), "game") << "a disabled component's routines go on";

  w.setEnabled(true);
  w.log.clear();
  w.startRoutine(w.gameWait(0.1f));
  // No frame runs between the two calls, so the routine is stopped by the deactivation itself and
  // reactivation does not bring it back.
  object.setActive(false);
  object.setActive(true);
  engine.runFrames(10);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin"})) << "deactivation stops routines";

  w.startRoutine(w.gameWait(0.1f));
  // Only the routine just started is counted; the finished and the stopped ones are gone.
  EXPECT_EQ(engine.routines().count(), 1u);
  engine.destroy(object);
  engine.runFrame();
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(Routine, ARoutineThatStopsItselfFinishesItsStepAndNeverResumes) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  w.startRoutine(w.stopsItself());
  engine.runFrames(3);
  EXPECT_EQ(w.log, (std::vector<std::string>{"before"}));
}

TEST(Routine, StoppedOneByOne) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  // "begin" is logged during this call, which is why it stays in the log although the routine is
  // stopped.
  const RoutineId a = w.startRoutine(w.gameWait(0.1f));
  w.startRoutine(w.realWait(0.1f));
  w.stopRoutine(a);
  engine.runFrames(10);
  EXPECT_EQ(w.log, (std::vector<std::string>{"begin", "real"}));
}

TEST(DelayedCall, RunsInGameTimeAndCanBeCancelled) {
  Engine engine;
  auto& w = engine.createObject("w").addComponent<Waiter>();
  std::vector<int> calls;
  w.invoke(0.2f, [&] { calls.push_back(1); });
  const InvokeId cancelled = w.invoke(0.1f, [&] { calls.push_back(2); });
  // Even a delay of zero waits for game time to move, so this call does not run at time scale 0.
  w.invoke(0.0f, [&] { calls.push_back(3); });
  w.cancelInvoke(cancelled);
  engine.setTimeScale(0);
  engine.runFrames(30);
  EXPECT_TRUE(calls.empty()) << "never at time scale 0";
  engine.setTimeScale(1);
  // 13 frames are about 0.217 s, past the longest delay of 0.2 s. The calls run by due time, not
  // in the order they were made.
  engine.runFrames(13);
  EXPECT_EQ(calls, (std::vector<int>{3, 1}));
}
