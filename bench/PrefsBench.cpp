/*
 * Measures what it costs to read, write and flush preferences on a store kept in a real file. Each
 * benchmark builds its own filled BenchStore before its timed loop, so set-up stays out of the
 * figures. The get and set cases install that store behind the static Prefs calls and uninstall it
 * before it is destroyed; the flush case drives the store directly.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

// A store on a fresh file in the temp folder, holding a typical number of keys.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "wildshift-bench-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in the string itself, so pattern holds the
    // real folder name afterwards.
    if (mkdtemp(pattern.data())) folder_ = pattern;
    store_.open(folder_);
    for (int i = 0; i < 40; ++i) store_.setInt("Item" + std::to_string(i), i);
    store_.setInt("Gold", 1200);
    store_.setString("SkinData", std::string(600, 's'));
  }
  ~BenchStore() {
    // The store is closed first, so that it is done with its file before the folder is deleted.
    store_.close();
    std::filesystem::remove_all(folder_);
  }
  engine::PrefsStore& store() { return store_; }

 private:
  std::filesystem::path folder_;
  engine::PrefsStore store_;
};

void PrefsGetInt(benchmark::State& state) {
  BenchStore bench;
  engine::Prefs::use(&bench.store());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::getInt("Gold", 0));
  engine::Prefs::use(nullptr);
}
BENCHMARK(PrefsGetInt);

void PrefsGetString(benchmark::State& state) {
  BenchStore bench;
  engine::Prefs::use(&bench.store());
  for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::getString("SkinData"));
  engine::Prefs::use(nullptr);
}
BENCHMARK(PrefsGetString);

// Each set is committed before it returns; the median shows the usual cost, max the worst
// (a journal checkpoint).
void PrefsSetIntCommitted(benchmark::State& state) {
  BenchStore bench;
  engine::Prefs::use(&bench.store());
  std::vector<double> micros;
  int value = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Counting up makes every set a real change from the one before.
    benchmark::DoNotOptimize(engine::Prefs::setInt("Gold", ++value));
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  engine::Prefs::use(nullptr);
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  // With 1000 samples this is index 990; the integer division keeps the index below the size.
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}
BENCHMARK(PrefsSetIntCommitted)->Unit(benchmark::kMicrosecond);

void PrefsFlush(benchmark::State& state) {
  BenchStore bench;
  int value = 0;
  for (auto _ : state) {
    bench.store().setInt("Gold", ++value);
    benchmark::DoNotOptimize(bench.store().flush());
  }
}
BENCHMARK(PrefsFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
