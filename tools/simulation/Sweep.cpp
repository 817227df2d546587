#include "tools/simulation/Sweep.h"

#include <chrono>
#include <thread>

std::vector<PlayedThrough> RunSweep(const std::vector<PlaythroughSpec>& specs,
                                    const std::filesystem::path& game,
                                    const std::filesystem::path& out, int jobs,
                                    const std::function<void(const SweepProgress&)>& onProgress) {
  std::vector<PlayedThrough> sweep(specs.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  SweepCounters counters;
  std::atomic<long> gaveUp{0};  // levels a player who gave up will never play
  auto work = [&] {
    for (size_t i = next++; i < specs.size(); i = next++) {
      sweep[i].spec = specs[i];
      sweep[i].result = RunPlaythrough(specs[i], game, out / "runs" / specs[i].Name(), counters);
      gaveUp += specs[i].levels - sweep[i].result.won;
      ++done;
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
  auto report = [&] {
    if (onProgress) onProgress({done.load(), counters.races.load(), counters.won + gaveUp});
  };
  while (done < specs.size()) {
    report();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  for (std::thread& worker : workers) worker.join();
  report();
  return sweep;
}
