/*
 * Plays a half-second clip through an audio source and counts engine frames until it stops. Checks
 * fall one frame before and one after the 30th, so rounding at the exact end doesn't matter.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// The engine's manual clock runs 1/60 s a frame, so a clip of 0.5 s lasts 30 frames.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    source.setClip(std::make_shared<const AudioClip>(
        "half", 1, std::vector<float>(AudioClip::defaultSampleRate / 2, 0.1f)));
  }

  // Declared before the source, whose initialiser creates its object in this engine.
  Engine engine;
  AudioSource& source = engine.createObject("speaker").addComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfFrames) {
  source.play();
  engine.runFrames(29);
  EXPECT_TRUE(source.isPlaying());
  engine.runFrames(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlaysOnAtTimeScaleZero) {
  // Audio must not follow the game's time scale, or the clip would never end here.
  engine.setTimeScale(0);
  source.play();
  engine.runFrames(31);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsItUntilLifted) {
  AudioSystem& audio = engine.system<AudioSystem>();
  source.play();
  engine.runFrames(20);
  audio.setPaused(true);
  // 100 frames are far longer than the clip, so a source that ran on under the pause would be
  // over.
  engine.runFrames(100);
  EXPECT_TRUE(source.isPlaying());
  audio.setPaused(false);
  // 20 frames before the pause and 9 after make 29; the next two pass the end.
  engine.runFrames(9);
  EXPECT_TRUE(source.isPlaying());
  engine.runFrames(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsItAndADisabledSourceDoesNotPlay) {
  source.play();
  engine.runFrame();
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace engine
