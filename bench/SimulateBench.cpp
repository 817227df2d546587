// The balance sweep's parallel playthroughs: the same grid played with one job and with one job
// per core, in the same process, so that the scaling ratio compares like with like. The target
// is a ratio of at least 0.8 x the cores on an otherwise idle machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tools/simulation/Sweep.h"

namespace {

// Ten levels of perfect play per playthrough, one playthrough per core, each with its own seed.
constexpr int kLevels = 10;

double RacesPerSecond(const std::vector<PlaythroughSpec>& specs, int jobs) {
  TempFolder out;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<PlayedThrough> sweep = RunSweep(specs, {}, WILDSHIFT_EXE, out.path(), jobs, {});
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  long races = 0;
  for (const PlayedThrough& played : sweep) races += static_cast<long>(played.result.races.size());
  return races / wall;
}

}  // namespace

static void BM_SweepScaling(benchmark::State& state) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<PlaythroughSpec> specs;
  for (int seed = 1; seed <= cores; ++seed)
    specs.push_back({1, "perfect", static_cast<uint64_t>(seed), kLevels, 1});
  double one = 0, all = 0;
  for (auto _ : state) {
    one = RacesPerSecond(specs, 1);
    all = RacesPerSecond(specs, cores);
  }
  state.counters["cores"] = cores;
  state.counters["races_per_s_1_job"] = one;
  state.counters["races_per_s_all_cores"] = all;
  state.counters["scaling"] = one > 0 ? all / one : 0;
}
BENCHMARK(BM_SweepScaling)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
