// The balance sweep's parallel playthroughs: the same grid played with one job and with one job
// per core, in the same process, so that the scaling ratio compares like with like. The target
// is a ratio of at least 0.8 x the cores on an otherwise idle machine.
//
// A shared or virtual machine seldom gives a whole core per process, so two peers measured in the
// same iteration show its own ceiling: the grid's game processes run straight, without the sweep
// (one after another, then all at once), and as many pure-compute processes that touch no memory
// (one alone, then all at once). The sweep's scaling is given raw, as a fraction of the cores and
// as a fraction of each ceiling: near the game's ceiling, what is left is the machine's; well below
// it, the sweep's own. The game is deterministic, so a race costs the same instructions with any
// number of jobs: CPU time per race that grows with the jobs is the machine slowing each core
// (shared caches, SMT siblings, the host), while wall time beyond CPU time over jobs is idling.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/simulation/Sweep.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Twenty levels of perfect play per playthrough, one playthrough per core, each with its own seed:
// about three quarters of a second of play each, long enough for the start-up of a game process
// (some 40 ms) to weigh little, as in the default grid's playthroughs of up to 80 levels.
constexpr int kLevels = 20;
// Rounds of a register-only random step for the pure-compute peer: about a second on one core.
constexpr uint64_t kSpins = 400'000'000;
// The runs that keep every core busy last a second or two, so a burst of other work on a shared
// machine can halve one of them: each is taken this many times and the fastest kept, as other
// work only ever slows a run down. The one-job runs last over ten seconds and are taken once.
constexpr int kTries = 3;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct SweepRun {
  double wall = 0;
  long races = 0;
  double cpu = 0;  // the game processes' user and system time
};

SweepRun Sweep(const std::vector<PlaythroughSpec>& specs, int jobs) {
  TempFolder out;
  const Clock::time_point start = Clock::now();
  const std::vector<PlayedThrough> sweep = RunSweep(specs, {}, WILDSHIFT_EXE, out.path(), jobs, {});
  SweepRun run;
  run.wall = Since(start);
  for (const PlayedThrough& played : sweep) {
    run.races += static_cast<long>(played.result.races.size());
    run.cpu += played.result.cpuSeconds;
  }
  return run;
}

// The game process of a playthrough, started without the sweep (a fresh data folder plays sequence
// 1, as the playthroughs here do); the pid, or -1.
pid_t StartGame(const PlaythroughSpec& spec, const std::filesystem::path& folder) {
  std::vector<std::string> arguments = {WILDSHIFT_EXE, "--headless",
                                        "--autoplay",  spec.policy,
                                        "--seed",      std::to_string(spec.seed),
                                        "--levels",    std::to_string(spec.levels),
                                        "--data-dir",  folder.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return spawned == 0 ? pid : -1;
}

// Wall time of the grid's games: all at once, or one after another.
double Games(const std::vector<PlaythroughSpec>& specs, bool atOnce) {
  TempFolder data;
  const Clock::time_point start = Clock::now();
  std::vector<pid_t> running;
  for (size_t i = 0; i < specs.size(); ++i) {
    running.push_back(StartGame(specs[i], data.path() / std::to_string(i)));
    if (!atOnce) waitpid(running.back(), nullptr, 0);
  }
  if (atOnce)
    for (pid_t pid : running) waitpid(pid, nullptr, 0);
  return Since(start);
}

// xorshift64: a chain of register operations the compiler cannot fold away.
uint64_t Spin(uint64_t rounds) {
  uint64_t x = 88172645463325252ull;
  for (uint64_t i = 0; i < rounds; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
  }
  return x;
}

// Wall time of this many pure-compute processes run at once.
double Compute(int processes) {
  const Clock::time_point start = Clock::now();
  std::vector<pid_t> running;
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = fork();
    if (pid == 0) _exit(static_cast<int>(Spin(kSpins) & 1));
    running.push_back(pid);
  }
  for (pid_t pid : running)
    if (pid > 0) waitpid(pid, nullptr, 0);
  return Since(start);
}

}  // namespace

static void BM_SweepScaling(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<PlaythroughSpec> specs;
  for (int seed = 1; seed <= cores; ++seed)
    specs.push_back({1, "perfect", static_cast<uint64_t>(seed), kLevels, 1});
  SweepRun one, all;
  double gamesInTurn = 0, gamesAtOnce = 0, computeOne = 0, computeAll = 0;
  for (auto _ : state) {
    computeOne = Compute(1);
    one = Sweep(specs, 1);
    gamesInTurn = Games(specs, false);
    computeAll = all.wall = gamesAtOnce = INFINITY;
    for (int t = 0; t < kTries; ++t) {
      computeAll = std::min(computeAll, Compute(cores));
      const SweepRun run = Sweep(specs, cores);
      if (run.wall < all.wall) all = run;
      gamesAtOnce = std::min(gamesAtOnce, Games(specs, true));
    }
  }
  const double scaling = (all.races / all.wall) / (one.races / one.wall);
  const double gameCeiling = gamesInTurn / gamesAtOnce;
  const double computeCeiling = cores * computeOne / computeAll;
  state.counters["cores"] = cores;
  state.counters["races_per_s_1_job"] = one.races / one.wall;
  state.counters["races_per_s_all_cores"] = all.races / all.wall;
  state.counters["scaling"] = scaling;
  state.counters["of_cores"] = scaling / cores;
  state.counters["game_ceiling"] = gameCeiling;
  state.counters["of_game_ceiling"] = scaling / gameCeiling;
  state.counters["compute_ceiling"] = computeCeiling;
  state.counters["of_compute_ceiling"] = scaling / computeCeiling;
  state.counters["cpu_per_race_growth"] = (all.cpu / all.races) / (one.cpu / one.races);
  state.counters["busy_cores"] = all.cpu / all.wall;
}
BENCHMARK(BM_SweepScaling)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
