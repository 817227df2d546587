// A knocked-down hunter on its own: the blow, the tumble over a flat floor and the rest, three game
// seconds through the engine's physics. A whole race mixes this with everything else, and a change
// to the ragdoll reorders Bullet's bodies and so moves the racers too; here its cost stands alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/race/hazards/ActiveRD.h"
#include "game/race/hazards/HunterCommon.h"
#include "game/race/models/HunterModel.h"

namespace {

constexpr int kFallFrames = 180;  // three seconds at 60 frames a second: flight, tumble, rest

void BM_KnockedHunter(benchmark::State& state) {
  engine::Log::setConsoleEnabled(false);
  std::unique_ptr<engine::Engine> previous;  // destroyed untimed, at the next set-up
  for (auto _ : state) {
    state.PauseTiming();
    previous.reset();
    previous = std::make_unique<engine::Engine>();
    engine::Engine& engine = *previous;
    engine::GameObject& floor = engine.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
    engine::GameObject& hunter = engine.createObject("Hunter");
    models::BuildHunterModel(hunter, models::HunterKind::javelin);
    engine::GameObject& rig = hunter.transform().child(1).gameObject();
    auto& ragdoll = rig.addComponent<ActiveRD>();
    ragdoll.m_Animator = rig.getComponent<engine::Animator>();
    ragdoll.HipsTransfrom = models::HunterHips(hunter);
    engine.runFrames(2);
    state.ResumeTiming();
    ragdoll.RagdollIn(hunters::kBlowDirection, hunters::kBlowForce, false);
    engine.runFrames(kFallFrames);
  }
}
BENCHMARK(BM_KnockedHunter)->Unit(benchmark::kMillisecond);

}  // namespace
