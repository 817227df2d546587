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
      benchmark::DoNotOptimize(library.clip(name)->samples().data());
    }
  }
}
BENCHMARK(BM_BuildEffectsAndVoices)->Unit(benchmark::kMillisecond);

// What a scene load now pays for the sound table: every clip's length, no samples.
void BM_MeasureAllClips(benchmark::State& state) {
  for (auto _ : state) {
    engine::ClipLibrary library;
    sound::SoundBank::addTo(library);
    for (const auto& name : library.names()) benchmark::DoNotOptimize(library.clip(name)->frames());
  }
}
BENCHMARK(BM_MeasureAllClips)->Unit(benchmark::kMillisecond);

}  // namespace
