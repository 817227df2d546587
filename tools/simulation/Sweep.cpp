#include "tools/simulation/Sweep.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::vector<PlayedThrough> RunSweep(const std::vector<PlaythroughSpec>& specs,
                                    const std::filesystem::path& game,
                                    const std::filesystem::path& out, int jobs,
                                    const std::function<void(const SweepProgress&)>& onProgress) {
  std::vector<PlayedThrough> sweep(specs.size());
  std::atomic<size_t> next{0};
  std::mutex doneMutex;
  std::condition_variable doneChanged;
  size_t done = 0;  // under doneMutex
  SweepCounters counters;
  std::atomic<long> gaveUp{0};  // levels a player who gave up will never play
  auto work = [&] {
    for (size_t i = next++; i < specs.size(); i = next++) {
      sweep[i].spec = specs[i];
      sweep[i].result = RunPlaythrough(specs[i], game, out / "runs" / specs[i].Name(), counters);
      gaveUp += specs[i].levels - sweep[i].result.won;
      {
        const std::lock_guard<std::mutex> lock(doneMutex);
        ++done;
      }
      doneChanged.notify_one();
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
  // Progress comes every quarter second, but the sweep ends as soon as its last playthrough does:
  // a plain sleep between looks would add up to a quarter second to every sweep's wall time.
  for (size_t finished = 0;;) {
    if (onProgress) onProgress({finished, counters.races.load(), counters.won + gaveUp});
    if (finished == specs.size()) break;
    std::unique_lock<std::mutex> lock(doneMutex);
    doneChanged.wait_for(lock, std::chrono::milliseconds(250),
                         [&] { return done == specs.size(); });
    finished = done;
  }
  for (std::thread& worker : workers) worker.join();
  return sweep;
}
