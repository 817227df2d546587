/*
 * Checks clips whose samples come from a recipe run on first need, while name, channels, frames
 * and rate are given up front. Length can be asked without running the recipe; reading samples
 * runs it, once for all threads.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AudioClipTest, ClipMadeLaterRunsItsRecipeOnceWhoeverReadsIt) {
  std::atomic<int> runs = 0;
  const AudioClip clip("later", 2, 3, 22050, [&] {
    ++runs;
    return AudioClip("later", 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 22050);
  });
  EXPECT_FALSE(clip.isMade());
  EXPECT_EQ(clip.frames(), 3u);
  EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 3.0 / 22050);
  EXPECT_EQ(runs, 0);

  std::vector<std::thread> readers;
  // Four threads ask at once, so the recipe's single run has to hold under a race. Six samples are
  // three frames of two channels.
  for (int i = 0; i < 4; ++i) readers.emplace_back([&] { EXPECT_EQ(clip.samples().size(), 6u); });
  for (std::thread& t : readers) t.join();
  EXPECT_TRUE(clip.isMade());
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(clip.samples()[5], 0.6f);
  // 0.1 of full scale is about 3276.7, so the conversion has to round, not cut off.
  EXPECT_EQ(clip.pcm16()[0], 3277);
}

// The length went out to the mixers before the samples were made: they are fitted to it.
TEST(AudioClipTest, RecipeOfAnotherLengthIsFittedToThePromisedOneWithAnError) {
  LogCapture log;
  const AudioClip clip("short", 1, 4, AudioClip::defaultSampleRate, [] {
    return AudioClip("short", 1, {0.5f, 0.5f});
  });
  // Two frames were made of the four promised; silence fills the rest.
  EXPECT_EQ(clip.samples(), (std::vector<float>{0.5f, 0.5f, 0, 0}));
  EXPECT_EQ(log.count(LogLevel::error, "\"short\" came out as 2 frames"), 1);
}

}  // namespace
}  // namespace engine
