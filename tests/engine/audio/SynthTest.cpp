/*
 * Renders notes into clips and measures the samples: pitch, length, looping, echoes and balance. A
 * Synth gathers notes, then effects such as echo, mix and normalize work on what is there so far,
 * and toClip gives the result. The last test runs one recipe twice, in full and only measured, and
 * compares the shapes.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace engine {
namespace {

constexpr double rate = Synth::sampleRate;

// A note at full level from its first sample to its last.
constexpr Envelope flat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};

TEST(SynthTest, SineToneMatchesTheReferenceSine) {
  Synth s;
  s.add({.length = 0.1, .freq = 441, .gain = 1, .env = flat});
  const AudioClip clip = s.toClip("sine");
  ASSERT_EQ(clip.frames(), 4410u);
  // The last few frames fade to silence at note-off.
  for (std::size_t i = 0; i + 16 < clip.frames(); i += 7) {
    // 441 Hz repeats every 100 frames, and steps of 7 share no factor with 100, so the checks walk
    // through all parts of the wave.
    const double expected = std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / rate);
    ASSERT_NEAR(clip.samples()[i], expected, 1e-4) << "frame " << i;
  }
}

TEST(SynthTest, SoundGrowsToHoldEveryNoteAndItsRelease) {
  Synth s;
  s.add({.start = 0.5, .length = 0.2, .env = {.release = 0.1}});
  // 0.5 s start, 0.2 s length and 0.1 s release; the end may be off by one frame.
  EXPECT_NEAR(s.seconds(), 0.8, 1.0 / rate);
}

TEST(SynthTest, LoopKeepsItsLengthAndWrapsTailsToTheStart) {
  Synth s(2, 1.0);
  // The note runs to 1.2 s in a loop of 1 s, so its last 0.2 s belong at the start.
  s.add({.start = 0.9, .length = 0.3, .freq = 200, .gain = 1, .env = flat});
  EXPECT_DOUBLE_EQ(s.seconds(), 1.0);
  const AudioClip clip = s.toClip("loop");
  auto energy = [&](double from, double to) {
    double sum = 0;
    for (auto f = static_cast<std::size_t>(from * rate); f < static_cast<std::size_t>(to * rate);
         ++f) {
      // Channels are interleaved in pairs; the even index takes the first one.
      sum += std::abs(clip.samples()[2 * f]);
    }
    return sum;
  };
  EXPECT_GT(energy(0.0, 0.2), 100);
  // Exactly zero, as nothing may sound between the wrapped tail and the note at 0.9 s.
  EXPECT_EQ(energy(0.25, 0.85), 0);
}

TEST(SynthTest, EchoRepeatsTheSoundQuieterAfterTheDelay) {
  Synth s;
  s.add({.length = 0.01, .freq = 1000, .gain = 1, .env = flat});
  s.echo(0.1, 0.5);
  const AudioClip clip = s.toClip("echo");
  const auto delay = static_cast<std::size_t>(0.1 * rate);
  // All within the 441 frames of the note. The delay of 4410 frames is longer than that, so
  // repeats don't overlap and each is half the one before.
  for (std::size_t i : {10u, 100u, 300u}) {
    EXPECT_NEAR(clip.samples()[i + delay], 0.5 * clip.samples()[i], 1e-5);
    EXPECT_NEAR(clip.samples()[i + 2 * delay], 0.25 * clip.samples()[i], 1e-5);
  }
  EXPECT_GT(clip.lengthSeconds(), 0.6);
}

TEST(SynthTest, NarrowPulseStaysCentred) {
  Synth s;
  s.add(
      {.wave = Waveform::square, .length = 0.5, .freq = 441, .gain = 1, .duty = 0.2, .env = flat});
  const AudioClip clip = s.toClip("pulse");
  // A plain pulse between 1 and -1 that is high for 0.2 of the time would average 0.2 - 0.8 =
  // -0.6; the mean near 0 shows that this offset is taken out.
  const double mean = std::accumulate(clip.samples().begin(), clip.samples().end(), 0.0) /
                      static_cast<double>(clip.samples().size());
  EXPECT_NEAR(mean, 0.0, 0.01);
}

// A recipe run while measuring gives the shape of the clip it makes, and no samples.
TEST(SynthTest, MeasuringGivesTheLengthOfTheMadeSound) {
  auto recipe = [](int channels, double loop) {
    Synth s(channels, loop);
    s.add({.start = 0.2, .length = 0.3, .freq = 300, .gain = 0.5, .env = {.release = 0.05}});
    Synth layer(channels);
    // Starts where the first sound ends, at 0.55 s when not looped, so mixing has to lengthen it;
    // in the 0.5 s loop it must not.
    layer.add({.start = s.seconds(), .length = 0.1, .gain = 0.2, .env = flat});
    s.echo(0.07, 0.4);
    s.mix(layer, 0.5f);
    s.normalize(0.8f);
    return s.toClip("recipe");
  };
  for (const auto& [channels, loop] : {std::pair{1, 0.0}, std::pair{2, 0.0}, std::pair{2, 0.5}}) {
    SCOPED_TRACE(testing::Message() << channels << " channels, loop " << loop);
    const AudioClip made = recipe(channels, loop);
    // Measuring holds while this object lives, so it is made only after the full run above.
    Synth::MeasureOnly measuring;
    const AudioClip measured = recipe(channels, loop);
    EXPECT_FALSE(measured.isMade());
    EXPECT_EQ(measured.frames(), made.frames());
    EXPECT_EQ(measured.channels(), made.channels());
    // Without this, two empty clips would count as a match.
    EXPECT_GT(made.frames(), 0u);
  }
}

}  // namespace
}  // namespace engine
