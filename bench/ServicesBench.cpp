// Cost of the service stand-ins on the frame: an analytics record written and flushed to the
// file, and a frame that hands due SDK callbacks to the engine.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ServiceQueue.h"

namespace {

void BM_AnalyticsRecordToFile(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "wildshift_bench_analytics";
  std::filesystem::remove_all(folder);
  engine::Engine engine;
  auto& log = engine.system<engine::AnalyticsLog>();
  log.open(folder);
  for (auto _ : state) {
    log.record("ads", "revenue_paid",
               {{"format", "rewarded"},
                {"ad_unit", "2c3d4e5f60718293"},
                {"placement", "level_reward_coinmultiplier"},
                {"network", "Network Alpha"},
                {"revenue", 0.025},
                {"currency", "USD"}});
  }
  log.close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsRecordToFile)->Unit(benchmark::kMicrosecond);

// A frame of an empty engine while state.range(0) SDK callbacks wait for their time.
void BM_FrameWithPendingCallbacks(benchmark::State& state) {
  engine::Engine engine;
  auto& queue = engine.system<engine::ServiceQueue>();
  for (int i = 0; i < state.range(0); ++i) queue.after(1e9, [] {});
  for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_FrameWithPendingCallbacks)->Arg(0)->Arg(16)->Arg(256);

}  // namespace
