// Level set-up at a scene load: loading a level sequence and assembling its longest level,
// building the level content and the racers the assembly works on, and a whole game scene load.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/content/LevelDataJson.h"
#include "game/flow/LevelAssembly.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelContent.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/RacerFactory.h"

namespace {

int LongestLevel(const KALDOR::SequenceManager& sequence) {
  int longest = 0;
  for (int i = 0; i < static_cast<int>(sequence._Levels.size()); ++i)
    if (sequence._Levels[i]._Tracks.size() > sequence._Levels[longest]._Tracks.size()) longest = i;
  return longest;
}

}  // namespace

// What SetLevel does: the sequence read from its file (the asset dropped first, as a scene load
// after a restart of the game would), the longest level laid out and dressed.
static void BM_LoadSequenceAndAssembleLongestLevel(benchmark::State& state) {
  engine::Log::setConsoleLevel(engine::LogLevel::error);
  engine::Engine engine;
  LevelLayouts::Content();
  const LevelContent content = BuildLevelContent(engine);
  auto& camera = engine.createObject("Main Camera").addComponent<engine::Camera>();
  size_t segments = 0;
  for (auto _ : state) {
    if (auto* cached = engine::Assets::load<KALDOR::SequenceManager>("Sequence/Sequence 2"))
      engine::Assets::destroy(*cached);
    KALDOR::SequenceManager* sequence = assembly::LoadSequence("2");
    const KALDOR::Levels& level = sequence->_Levels[LongestLevel(*sequence)];
    engine::GameObject& levels = engine.createObject("Levels");
    glm::vec3 start(0);
    segments = assembly::PlaceSegments(
                   engine, level,
                   {content.tracks, start, 40, &levels.transform(), content.finishLine.get()})
                   .size();
    assembly::DressEnvironment(content.environments[static_cast<int>(level._EnvironmentType)],
                               content.track.get(), content.sideTracks.get(), &camera);
    state.PauseTiming();
    engine.destroyImmediate(levels);
    content.environments[static_cast<int>(level._EnvironmentType)].sideEnvironment->setActive(
        false);
    engine.runFrame();  // frees what was destroyed, as the end of a frame does
    state.ResumeTiming();
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_LoadSequenceAndAssembleLongestLevel)->Unit(benchmark::kMillisecond);

// The tables, the start and finish areas and the inactive holders of sceneries and courses.
static void BM_BuildLevelContent(benchmark::State& state) {
  engine::Engine engine;
  LevelLayouts::Content();
  for (auto _ : state) {
    engine::GameObject& root = engine.createObject("Level");
    BuildLevelContent(engine, &root.transform());
    state.PauseTiming();
    engine.destroyImmediate(root);
    engine.runFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLevelContent)->Unit(benchmark::kMillisecond);

// The three racers with their forty-five creature models.
static void BM_BuildRacers(benchmark::State& state) {
  engine::Engine engine;
  LevelLayouts::Content();
  for (auto _ : state) {
    engine::GameObject& root = engine.createObject("Racers");
    RacerFactory::Build(engine, &root.transform());
    state.PauseTiming();
    engine.destroyImmediate(root);
    engine.runFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildRacers)->Unit(benchmark::kMillisecond);

// A whole load of the game scene as every level, retry and bonus visit pays it: the last scene
// torn down, the new one built and woken, and its first frame (starts, the start page). The game's
// first load, which reads the level data, comes before.
static void BM_GameSceneLoad(benchmark::State& state) {
  engine::Log::setConsoleLevel(engine::LogLevel::error);
  engine::Prefs::deleteAll();
  engine::Prefs::setInt("LevelCounter", 12);
  engine::Prefs::setInt("LevelManager", 11);
  engine::Engine engine;
  scenes::registerGameScenes(engine);
  engine.loadSceneNow(scenes::kBootScene);
  engine.runFrames(2);
  for (auto _ : state) {
    engine.loadSceneNow(scenes::kGameScene);
    engine.runFrame();
  }
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);
