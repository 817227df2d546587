// Per-frame cost of the animation side of the frame: animators trying their transitions and
// tweens moving their objects, the two that run for every racer, creature, hunter and coin.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Shaped like a creature's controller: seven poses by priority, each taken from any state while
// its parameter is set and none above it is, and "Move" when none is; eight bools.
std::unique_ptr<AnimatorController> creatureLike() {
  const char* poses[] = {"Dead", "Hide", "Climb", "Dive", "Swing", "Swim", "Run"};
  auto c = std::make_unique<AnimatorController>();
  c->addParameter("Idle", AnimatorController::ParameterType::Bool);
  for (const char* pose : poses) c->addParameter(pose, AnimatorController::ParameterType::Bool);
  c->addClip({"Move", 0.5f, true, {}});
  for (const char* pose : poses) c->addClip({pose, 0.8f, true, {}});
  c->addState("Move", "Move");
  for (const char* pose : poses) c->addState(pose, pose);
  std::vector<std::pair<std::string, bool>> above;
  for (const char* pose : poses) {
    auto conditions = above;
    conditions.emplace_back(pose, true);
    c->addTransition(AnimatorController::anyState, pose, conditions);
    above.emplace_back(pose, false);
  }
  c->addTransition(AnimatorController::anyState, "Move", above);
  return c;
}

}  // namespace

// One frame of 200 such animators running: Arg 0 with their parameters left alone (a racer
// running down a long stretch), Arg 1 with one of them flipped every frame (each must try its
// transitions again).
static void BM_AnimatorFrame(benchmark::State& state) {
  Engine engine;
  auto controller = creatureLike();
  std::vector<Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    auto& a = engine.createObject("creature " + std::to_string(i)).addComponent<Animator>();
    a.setController(controller.get());
    a.setBool("Run", true);
    animators.push_back(&a);
  }
  engine.runFrames(2);
  bool swim = false;
  for (auto _ : state) {
    if (state.range(0) == 1) {
      swim = !swim;
      for (Animator* a : animators) a->setBool("Swim", swim);
    }
    engine.runFrame();
  }
  state.counters["animators"] = static_cast<double>(animators.size());
}
BENCHMARK(BM_AnimatorFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of 500 linear ping-pong tweens moving their objects, as the coins on a track bob.
static void BM_TweenFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 500; ++i)
    tween::moveLocal(engine.createObject("coin " + std::to_string(i)), {0, 0.3f, 0}, 0.8f)
        .setLoopPingPong();
  engine.runFrames(2);
  for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);
