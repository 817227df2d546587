/*
 * Runs voices on the SDL mixer with SDL's dummy driver, so its channels can be tested without
 * sound hardware. The fixture sets the driver variable before opening the mixer and puts it back
 * after closing it. Tests look at playing states, at channel ids and at warnings in the log, not
 * at positions.
 */
#include "engine/audio/SdlMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The real mixer on SDL's dummy device, which takes the samples and plays them nowhere.
class SdlMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    if (before) saved_ = before;
    hadDriver_ = before != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = SdlMixer::open();
    // The body is skipped, but TearDown still runs, so the environment is restored and the reset
    // meets an empty pointer.
    if (!mixer) GTEST_SKIP() << "SDL's dummy audio driver does not open here";
  }
  void TearDown() override {
    // The mixer goes first, while the driver it was opened with is still the one named.
    mixer.reset();
    if (hadDriver_) {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  static std::shared_ptr<const AudioClip> clipOf(double seconds, int channels) {
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::defaultSampleRate);
    return std::make_shared<const AudioClip>(
        "tone", channels, std::vector<float>(frames * static_cast<std::size_t>(channels), 0.2f));
  }

  // Captures from before SetUp, so warnings from opening the mixer count too.
  LogCapture log;
  std::shared_ptr<SdlMixer> mixer;

 private:
  std::string saved_;
  // Tells a variable that was unset from one set to an empty string, which saved_ alone could not.
  bool hadDriver_ = false;
};

TEST_F(SdlMixerTest, VoicesPlayAndStopOnTheirOwnChannels) {
  AudioVoice mono{mixer};
  AudioVoice stereo{mixer};
  // Five seconds is far longer than the test takes, so no voice ends by itself between the checks.
  mono.setClip(clipOf(5, 1));
  stereo.setClip(clipOf(5, 2));
  stereo.setPitch(0.5f);
  stereo.setLoop(true);
  mono.play();
  stereo.play();
  EXPECT_TRUE(mono.isPlaying());
  EXPECT_TRUE(stereo.isPlaying());
  mono.stop();
  EXPECT_FALSE(mono.isPlaying());
  EXPECT_TRUE(stereo.isPlaying());
  EXPECT_EQ(log.count(LogLevel::warning, "Audio"), 0);
}

TEST_F(SdlMixerTest, VoiceStartedDuringThePauseWaitsForIt) {
  AudioVoice voice{mixer};
  voice.setClip(clipOf(5, 1));
  mixer->setPaused(true);
  voice.play();
  EXPECT_TRUE(voice.isPlaying());
  // A voice waiting on the pause can still be stopped, and must then start again with a new play.
  voice.stop();
  EXPECT_FALSE(voice.isPlaying());
  voice.play();
  mixer->setPaused(false);
  EXPECT_TRUE(voice.isPlaying());
}

// A clip still being made holds its voice back without holding up the caller.
TEST_F(SdlMixerTest, VoiceOfAClipNotMadeYetPlaysOnceItIs) {
  std::atomic<bool> go = false;
  // The recipe spins until go is set, and this thread sets it only after play and advance return.
  // If either ran the recipe itself, the test would hang.
  auto clip =
      std::make_shared<const AudioClip>("later", 1, 4410, AudioClip::defaultSampleRate, [&] {
        while (!go) std::this_thread::yield();
        return AudioClip("later", 1, std::vector<float>(4410, 0.2f));
      });
  AudioVoice voice{mixer};
  voice.setClip(clip);
  voice.play();
  EXPECT_TRUE(voice.isPlaying());
  // Moves no time, but lets the mixer look at the waiting voice; it must neither wait for the clip
  // nor drop the voice.
  mixer->advance(0);
  EXPECT_FALSE(clip->isMade());
  go = true;
  while (!clip->isMade()) std::this_thread::yield();
  // Now the samples exist, so the mixer can start the voice it held back.
  mixer->advance(0);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(log.count(LogLevel::warning, "Audio"), 0);
}

// Every scene load makes its sound players anew; their channels must not pile up.
TEST_F(SdlMixerTest, ChannelOfARemovedVoiceIsReused) {
  const AudioMixer::VoiceId first = mixer->addVoice();
  const AudioMixer::VoiceId second = mixer->addVoice();
  EXPECT_NE(first, second);
  mixer->removeVoice(first);
  // The freed id comes back while the second voice keeps its own, so repeated scene loads don't
  // need ever more channels.
  EXPECT_EQ(mixer->addVoice(), first);
}

}  // namespace
}  // namespace engine
