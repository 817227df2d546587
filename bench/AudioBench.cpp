// Cost of synthesizing the game's sounds and themes.
#include <benchmark/benchmark.h>

#include "game/settings/sound/SoundBank.h"

namespace {

void BM_BuildAllClips(benchmark::State& state) {
  for (auto _ : state) {
    engine::ClipLibrary library;
    sound::SoundBank::addTo(library);
    library.buildAll();
    benchmark::DoNotOptimize(library);
  }
}
BENCHMARK(BM_BuildAllClips)->Unit(benchmark::kMillisecond);

void BM_BuildEffectsAndVoices(benchmark::State& state) {
  for (auto _ : state) {
    engine::ClipLibrary library;
    sound::SoundBank::addTo(library);
    for (const auto& name : sound::SoundBank::soundNames()) {
      benchmark::DoNotOptimize(library.clip(name));
    }
  }
}
BENCHMARK(BM_BuildEffectsAndVoices)->Unit(benchmark::kMillisecond);

}  // namespace
