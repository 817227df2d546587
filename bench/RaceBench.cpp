// Races played headless as the runner plays them: the game scenes on the manual clock, the
// autoplayer tapping the right creature for every segment. One frame of a race, and a whole level
// from its scene load to the finish against the game time it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "app/Autoplayer.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 5;
constexpr int kLevelFrameCap = 60 * 120;

bool Racing() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  return flow && flow->isGameStart && !flow->isLevelComplete;
}

// A headless game on the in-memory settings, from the given level of the first sequence.
struct HeadlessGame {
  explicit HeadlessGame(int level = 1, uint64_t seed = kSeed)
      : engine(std::make_unique<engine::ManualClock>(), seed), player(engine, {}, seed) {
    engine::Prefs::deleteAll();
    engine::Prefs::setInt("LevelCounter", level);
    engine::Prefs::setInt("LevelManager", level - 1);
    engine::Log::setConsoleLevel(engine::LogLevel::error);
    scenes::registerGameScenes(engine);
    engine.loadSceneNow(scenes::kBootScene);
  }

  void Frame() {
    player.BeforeFrame();
    engine.runFrame();
  }

  // Runs until a race is under way; false when none starts within the cap.
  bool RunToRace() {
    for (int i = 0; i < kLevelFrameCap; ++i) {
      if (Racing()) return true;
      Frame();
    }
    return false;
  }

  engine::Engine engine;
  Autoplayer player;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

}  // namespace

// One frame of a race in progress; between races (result screen, scene load) the clock stops.
static void BM_RaceFrame(benchmark::State& state) {
  HeadlessGame game;
  std::vector<double> frames;
  frames.reserve(1 << 16);
  for (auto _ : state) {
    if (!Racing()) {
      state.PauseTiming();
      if (!game.RunToRace()) state.SkipWithError("no race started");
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    game.Frame();
    frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["median_ms"] = Median(frames) * 1e3;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

// One level after another as a long headless run plays them: each from its scene load through the
// start page, the race and the result screen to the next scene load, against the game seconds it
// takes. The game's first scene load, which makes the sounds and the shared models, comes before.
// Thirty levels from the one given, on the seed given, so that every build is measured on the same
// levels: the later ones carry more hazards and cost more. The thirty are played three times, each
// time by a new game, and a level's speed is the median of its three: the slowest of thirty single
// timings mostly measures the machine's worst moment.
constexpr int kLevels = 30;
constexpr int kRounds = 3;
constexpr int kLevelsPlayed = kLevels * kRounds;
static void BM_WholeLevel(benchmark::State& state) {
  const int first = static_cast<int>(state.range(0));
  const auto seed = static_cast<uint64_t>(state.range(1));
  std::optional<HeadlessGame> game;
  std::vector<std::vector<double>> speeds(kLevels);  // each level's multiple of real time
  double gameSeconds = 0;
  double realSeconds = 0;
  int played = 0;
  for (auto _ : state) {
    if (played % kLevels == 0) {
      state.PauseTiming();
      game.reset();
      game.emplace(first, seed);
      if (!game->RunToRace()) state.SkipWithError("no race started");
      state.ResumeTiming();
    }
    const int loads = game->engine.sceneLoads();
    const double before = game->engine.time().time;
    const auto start = Clock::now();
    for (int i = 0; i < kLevelFrameCap && game->engine.sceneLoads() == loads; ++i) game->Frame();
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    const double seconds = game->engine.time().time - before;
    realSeconds += real;
    gameSeconds += seconds;
    if (real > 0) speeds[played % kLevels].push_back(seconds / real);
    ++played;
  }
  double slowest = 0;
  int slowestLevel = 0;
  for (int i = 0; i < kLevels; ++i) {
    const double speed = Median(speeds[i]);
    if (speed > 0 && (slowest == 0 || speed < slowest)) {
      slowest = speed;
      slowestLevel = first + i;
    }
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
  state.counters["slowest_x"] = slowest;
  state.counters["slowest_level"] = slowestLevel;
}
BENCHMARK(BM_WholeLevel)
    ->ArgNames({"from", "seed"})
    ->Args({1, static_cast<int64_t>(kSeed)})
    ->Args({31, static_cast<int64_t>(kSeed)})
    ->Args({1, 21})  // the levels and seed the headless runs are quoted for
    ->Iterations(kLevelsPlayed)
    ->Unit(benchmark::kMillisecond);
