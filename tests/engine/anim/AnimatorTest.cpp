/*
 * Runs an Animator through whole engine frames and checks what comes out: the current state, clip
 * times, named operations called by clip events, and logged warnings. Most tests share one small
 * controller of four states and build their own engine, attach an Animator, set parameters and
 * then step frames. Parameters are only requests until a frame runs, so each expected change of
 * state follows a runFrame or runFrames call. The expected numbers rest on a frame of 1/60 s, so
 * 60 frames make one second of clip time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/NamedOperations.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Offers the operations a hunter's throwing clip calls; notes the game time of each call.
class Thrower : public Component, public NamedOperations {
 public:
  explicit Thrower(std::vector<std::pair<std::string, double>>& calls) : calls_(calls) {
    registerOperation("Javelin", [this] { note("Javelin"); });
    registerOperation("SetInitPosActive", [this] { note("SetInitPosActive"); });
  }

 private:
  // Reads the engine's clock at the moment of the call, so a recorded time is that of the frame
  // delivering the event, not the exact time written in the clip.
  void note(const char* name) { calls_.emplace_back(name, engine().time().time); }
  std::vector<std::pair<std::string, double>>& calls_;
};

// Clips are given as name, length in seconds, looping and events; states as name and clip. "Idle"
// is added first and is the state the tests expect an animator to start in, as no default is
// named. The caller keeps ownership: the tests hand the animator only the raw pointer and hold on
// to the unique_ptr.
std::unique_ptr<AnimatorController> hunterController() {
  auto c = std::make_unique<AnimatorController>();
  c->addParameter("Hunting", AnimatorController::ParameterType::Bool);
  c->addParameter("Dead", AnimatorController::ParameterType::Bool);
  c->addParameter("IsStanding", AnimatorController::ParameterType::Trigger);
  c->addClip({"Idle", 2, true, {}});
  c->addClip({"Throw", 1, true, {{0.5f, "Javelin"}, {0.9f, "SetInitPosActive"}}});
  c->addClip({"Fall", 0.5f, false, {}});
  c->addClip({"StandUp", 0.8f, false, {}});
  c->addState("Idle", "Idle");
  c->addState("Hunt", "Throw");
  c->addState("Fallen", "Fall");
  c->addState("Stand", "StandUp");
  c->addTransition("Idle", "Hunt", {{"Hunting", true}});
  c->addTransition("Hunt", "Idle", {{"Hunting", false}});
  c->addTransition(AnimatorController::anyState, "Fallen", {{"Dead", true}});
  c->addTransition("Fallen", "Stand", {{"IsStanding", true}});
  // No conditions, only an exit time of 1, meaning one full length of the clip: "Stand" gives way
  // to "Idle" by itself after 0.8 s.
  c->addTransition("Stand", "Idle", {}, 1);
  return c;
}

}  // namespace

TEST(Animator, EventsCallNamedOperationsAtTheirTimesEveryLoop) {
  std::vector<std::pair<std::string, double>> calls;
  Engine engine;
  auto controller = hunterController();
  GameObject& hunter = engine.createObject("hunter");
  hunter.addComponent<Thrower>(calls);
  auto& animator = hunter.addComponent<Animator>();
  animator.setController(controller.get());
  animator.setBool("Hunting", true);
  engine.runFrame();  // enters "Hunt" at t = 1/60; its clip time starts there
  // The entering frame's delta already counts towards the clip, so the clip's zero lies one delta
  // before the current time. Without the subtraction a call due at 0.5 would measure about 0.483
  // and fail the lower bound.
  const double start = engine.time().time - engine.time().deltaTime;
  engine.runFrames(150);

  // 151 frames since the start make about 2.517 s, two full loops of the 1 s clip and a little
  // over half of a third: two calls in each full loop, then one more Javelin at 2.5.
  ASSERT_EQ(calls.size(), 5u);
  const std::vector<std::pair<std::string, float>> expected = {{"Javelin", 0.5f},
                                                               {"SetInitPosActive", 0.9f},
                                                               {"Javelin", 1.5f},
                                                               {"SetInitPosActive", 1.9f},
                                                               {"Javelin", 2.5f}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].first, expected[i].first);
    // Delivered in the frame that passes the event's time.
    EXPECT_GE(calls[i].second - start, expected[i].second - 1e-4);
    // A call may be late by at most one frame; the 1e-4 absorbs rounding. The Javelin due at 1.5,
    // for example, must arrive before about 1.5168.
    EXPECT_LT(calls[i].second - start, expected[i].second + 1.0 / 60 + 1e-4);
  }
}

TEST(Animator, EventsReachOnlyEnabledReceiversOnItsObject) {
  std::vector<std::pair<std::string, double>> mine, disabled, elsewhere;
  Engine engine;
  LogCapture log;
  auto controller = hunterController();
  GameObject& hunter = engine.createObject("hunter");
  hunter.addComponent<Thrower>(mine);
  hunter.addComponent<Thrower>(disabled).setEnabled(false);
  engine.createObject("other").addComponent<Thrower>(elsewhere);
  auto& animator = hunter.addComponent<Animator>();
  animator.setController(controller.get());
  animator.setBool("Hunting", true);
  // One second covers a single pass of "Throw", so the enabled receiver hears the events at 0.5
  // and 0.9 once each.
  engine.runFrames(60);
  EXPECT_EQ(mine.size(), 2u);
  EXPECT_TRUE(disabled.empty());
  EXPECT_TRUE(elsewhere.empty());

  GameObject& mute = engine.createObject("mute");
  auto& silent = mute.addComponent<Animator>();
  silent.setController(controller.get());
  silent.setBool("Hunting", true);
  engine.runFrames(150);
  // In 150 frames Javelin comes due three times, at 0.5, 1.5 and 2.5 s, yet the warning is
  // expected once, so a missing receiver must not fill the log on every loop.
  EXPECT_EQ(log.count(LogLevel::warning, "Animation event Javelin on mute has no receiver"), 1);
}

TEST(Animator, TransitionsFollowBoolsTriggersAndExitTime) {
  Engine engine;
  auto controller = hunterController();
  auto& animator = engine.createObject("hunter").addComponent<Animator>();
  animator.setController(controller.get());
  engine.runFrame();
  EXPECT_TRUE(animator.isInState("Idle"));

  animator.setBool("Hunting", true);
  engine.runFrame();
  EXPECT_TRUE(animator.isInState("Hunt"));
  animator.setBool("Hunting", false);
  engine.runFrame();
  EXPECT_TRUE(animator.isInState("Idle"));

  // From any state; it does not restart the state it leads to while its bool stays true.
  animator.setBool("Dead", true);
  engine.runFrames(3);
  EXPECT_TRUE(animator.isInState("Fallen"));
  // A transition that restarted its own target would leave the time at 1/60 here instead of 3/60.
  // Against the 0.5 s clip, 0.05 s is a normalized time of 0.1.
  EXPECT_NEAR(animator.stateTime(), 3.0f / 60, 1e-5f);
  EXPECT_GT(animator.normalizedTime(), 0.09f);
  engine.runFrames(60);
  EXPECT_FLOAT_EQ(animator.pose().clipTime, 0.5f) << "a one-shot clip holds its last pose";
  // "Dead" has to be cleared first: while it is true, the transition from any state would pull the
  // animator out of "Stand" and back to "Fallen".
  animator.setBool("Dead", false);

  animator.setTrigger("IsStanding");
  engine.runFrame();
  EXPECT_TRUE(animator.isInState("Stand"));
  // The transition used the trigger up; leaving "Stand" waits for the end of its clip.
  animator.setTrigger("IsStanding");
  animator.resetTrigger("IsStanding");
  // The 0.8 s of "StandUp" are 48 frames. The state must still hold after that many and be gone
  // two frames later.
  engine.runFrames(48);
  EXPECT_TRUE(animator.isInState("Stand"));
  engine.runFrames(2);
  EXPECT_TRUE(animator.isInState("Idle"));
}

// Conditions are tested as bits, 64 parameters to a word: parameters past the first word, one
// named twice the same way, one wanted both ways (never taken) and one added after the rebind.
// An animator whose parameters and state stay the same skips trying its transitions again.
TEST(Animator, ConditionsHoldOverManyParameters) {
  Engine engine;
  AnimatorController c;
  // p0 to p63 fill the first word and p64 to p69 start the second. Only p66 begins true, so a
  // condition on it can hold without being set.
  for (int i = 0; i < 70; ++i)
    c.addParameter("p" + std::to_string(i), AnimatorController::ParameterType::Bool, i == 66);
  for (const char* state : {"Start", "Never", "Far", "Back"}) c.addState(state);
  c.addTransition(AnimatorController::anyState, "Never", {{"p5", true}, {"p5", false}});
  // Needs bits from both words at once, and p2 must be false, so checking one word alone or only
  // the true bits would take it too early.
  c.addTransition(AnimatorController::anyState, "Far",
                  {{"p65", true}, {"p2", false}, {"p66", true}});
  c.addTransition("Far", "Back", {{"p69", true}, {"p69", true}});
  auto& animator = engine.createObject("many").addComponent<Animator>();
  animator.setController(&c);
  // Becomes parameter 70, added after the animator was given its controller, so the animator has
  // to make room for a value it did not know at that point.
  c.addParameter("late", AnimatorController::ParameterType::Trigger);
  c.addTransition("Back", "Start", {{"late", true}});

  struct Step {
    std::vector<std::pair<const char*, bool>> bools;
    const char* trigger;
    const char* state;
  };
  // Steps share one animator, and bools carry over from row to row. p65 alone is not enough while
  // p2 is true; clearing p2 opens "Far". Row four clears p65 as it sets p69, otherwise the
  // any-state transition would draw "Back" to "Far" again on the next row. The empty row checks
  // that nothing moves without a change, and the last one that p65 no longer suffices once p66 is
  // false.
  const Step steps[] = {
      {{{"p5", true}}, nullptr, "Start"},
      {{{"p65", true}, {"p2", true}}, nullptr, "Start"},
      {{{"p2", false}}, nullptr, "Far"},
      {{{"p65", false}, {"p69", true}}, nullptr, "Back"},
      {{}, nullptr, "Back"},
      {{}, "late", "Start"},
      {{{"p66", false}, {"p65", true}}, nullptr, "Start"},
  };
  for (const Step& step : steps) {
    for (const auto& [name, value] : step.bools) animator.setBool(name, value);
    if (step.trigger) animator.setTrigger(step.trigger);
    engine.runFrame();
    EXPECT_EQ(animator.currentStateName(), step.state);
  }
  // Nothing has changed since the last frame, but a transition added now is tried at once.
  c.addTransition("Start", "Back", {{"p66", false}});
  engine.runFrame();
  EXPECT_EQ(animator.currentStateName(), "Back");
}

TEST(Animator, RebindReturnsToDefaultStateAndParameters) {
  Engine engine;
  auto controller = hunterController();
  auto& animator = engine.createObject("hunter").addComponent<Animator>();
  animator.setController(controller.get());
  animator.setBool("Hunting", true);
  engine.runFrames(10);
  ASSERT_TRUE(animator.isInState("Hunt"));
  // Takes effect at once: the checks below run without another frame.
  animator.rebind();
  EXPECT_TRUE(animator.isInState("Idle"));
  EXPECT_EQ(animator.stateTime(), 0);
  EXPECT_FALSE(animator.getBool("Hunting"));
}

TEST(Animator, ClipLengthsByNameAndUnknownNamesAreHarmless) {
  Engine engine;
  LogCapture log;
  auto controller = hunterController();
  auto& animator = engine.createObject("toast").addComponent<Animator>();
  EXPECT_EQ(animator.clipLength("Throw"), 0) << "no controller yet";
  animator.setController(controller.get());
  EXPECT_FLOAT_EQ(animator.clipLength("StandUp"), 0.8f);
  EXPECT_FLOAT_EQ(animator.runtimeAnimatorController()->clip("Fall")->length, 0.5f);
  EXPECT_EQ(animator.runtimeAnimatorController()->animationClips().size(), 4u);
  EXPECT_EQ(animator.clipLength("Notification"), 0);
  animator.setBool("Nope", true);
  animator.setTrigger("Hunting");  // a bool, not a trigger
  EXPECT_FALSE(animator.getBool("Hunting"));
  // Four calls ask for something that is not there: a clip length with no controller, the clip
  // "Notification", the parameter "Nope", and "Hunting" as a trigger.
  EXPECT_EQ(log.count(LogLevel::warning, "has no"), 4);
}

TEST(Animator, AdvancesInGameTimeUnlessAskedForRealTimeAndNotWhenDisabled) {
  Engine engine;
  auto controller = hunterController();
  // The return type is spelled out because a plain lambda would deduce a value and try to copy the
  // Animator.
  auto make = [&](const char* name) -> Animator& {
    auto& a = engine.createObject(name).addComponent<Animator>();
    a.setController(controller.get());
    return a;
  };
  Animator& game = make("game");
  Animator& real = make("real");
  real.setUpdateMode(Animator::UpdateMode::UnscaledTime);
  Animator& off = make("off");
  off.setEnabled(false);
  // With game time stopped, 30 frames add nothing to "game", while the animator on unscaled time
  // still gains 30/60 = 0.5 s.
  engine.setTimeScale(0);
  engine.runFrames(30);
  EXPECT_EQ(game.stateTime(), 0);
  EXPECT_NEAR(real.stateTime(), 0.5f, 1e-4f);
  EXPECT_EQ(off.stateTime(), 0);
}

TEST(Animator, PoseListenerHearsEveryAdvance) {
  Engine engine;
  auto controller = hunterController();
  auto& animator = engine.createObject("model").addComponent<Animator>();
  animator.setController(controller.get());
  std::vector<float> times;
  // Set before the first frame, so the number of recorded times equals the number of frames run.
  animator.setPoseListener([&](const Animator& a) {
    const AnimatorPose p = a.pose();
    EXPECT_EQ(*p.state, "Idle");
    EXPECT_EQ(p.clip->name, "Idle");
    times.push_back(p.clipTime);
  });
  engine.runFrames(150);  // the 2 s idle loop wraps
  ASSERT_EQ(times.size(), 150u);
  // 150 frames are 2.5 s, and wrapping at the 2 s length leaves 0.5.
  EXPECT_NEAR(times.back(), 0.5f, 1e-3f);
}

TEST(AnimatorController, LoadsFromAnAssetFile) {
  // "Hunt" is listed before "Idle" on purpose of the check below: starting in "Idle" shows that
  // defaultState decides, not the order of the states.
  Assets::addInMemory("Test/Hunter", nlohmann::json::parse(R"({
    "$type": "AnimatorController", "defaultState": "Idle",
    "parameters": [{"name": "Hunting", "type": "bool"}, {"name": "IsStanding", "type": "trigger"}],
    "clips": [{"name": "Idle", "length": 2, "loop": true},
              {"name": "Throw", "length": 1.25, "events": [{"time": 0.6, "function": "Javelin"}]}],
    "states": [{"name": "Hunt", "clip": "Throw"}, {"name": "Idle", "clip": "Idle"}],
    "transitions": [{"from": "Idle", "to": "Hunt",
                     "conditions": [{"parameter": "Hunting", "equals": true}]},
                    {"from": "Hunt", "to": "Idle", "exitTime": 1}]})"));
  auto* controller = Assets::load<AnimatorController>("Test/Hunter");
  ASSERT_NE(controller, nullptr);
  Engine engine;
  auto& animator = engine.createObject("hunter").addComponent<Animator>();
  animator.setController(controller);
  EXPECT_TRUE(animator.isInState("Idle"));
  EXPECT_FLOAT_EQ(animator.clipLength("Throw"), 1.25f);
  EXPECT_EQ(controller->transitions().size(), 2u);
  EXPECT_EQ(controller->parameters()[1].type, AnimatorController::ParameterType::Trigger);
  // The animator still points at the controller when it is destroyed. It must then report none,
  // and the next frame must run through with an empty state name.
  Assets::destroy(*controller);
  Assets::removeInMemory("Test/Hunter");
  EXPECT_EQ(animator.runtimeAnimatorController(), nullptr);
  engine.runFrame();
  EXPECT_EQ(animator.currentStateName(), "");
}
