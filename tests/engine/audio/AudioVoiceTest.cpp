/*
 * Tests voices against the silent mixer, whose clock moves only when a test calls advance, so ends
 * and positions can be checked to the exact second. A voice passes its clip and settings to a
 * shared mixer, which keeps the place of each voice under an id. The later tests use the mixer
 * directly for removal and for the choice of backend.
 */
#include "engine/audio/AudioVoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Samples are interleaved, so the vector holds frames times channels values.
std::shared_ptr<const AudioClip> clipOf(double seconds, int channels = 1) {
  const auto frames = static_cast<std::size_t>(seconds * AudioClip::defaultSampleRate);
  return std::make_shared<const AudioClip>(
      "clip", channels, std::vector<float>(frames * static_cast<std::size_t>(channels), 0.1f));
}

class AudioVoiceTest : public ::testing::Test {
 protected:
  // Must stand before the voice, which is built from it.
  std::shared_ptr<SilentMixer> mixer = std::make_shared<SilentMixer>();
  AudioVoice voice{mixer};

  // The fixture's voice is the first one added, so its id is 0.
  double position() const { return mixer->position(0); }
};

TEST_F(AudioVoiceTest, ClipPlaysToItsEndThenStops) {
  voice.setClip(clipOf(1.0));
  EXPECT_FALSE(voice.isPlaying());
  voice.play();
  mixer->advance(0.6);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_NEAR(position(), 0.6, 1e-9);
  // Brings the place to 0.99 s, and the next step to 1.01 s: either side of the end.
  mixer->advance(0.39);
  EXPECT_TRUE(voice.isPlaying());
  mixer->advance(0.02);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioVoiceTest, LoopWrapsAroundAndPlaysOn) {
  voice.setClip(clipOf(1.0));
  voice.setLoop(true);
  voice.play();
  // Two full rounds of 1 s and a quarter of the third.
  mixer->advance(2.25);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_NEAR(position(), 0.25, 1e-9);
}

TEST_F(AudioVoiceTest, StopEndsPlayAndPlayStartsFromTheBeginning) {
  voice.setClip(clipOf(1.0));
  voice.play();
  mixer->advance(0.5);
  voice.stop();
  EXPECT_FALSE(voice.isPlaying());
  voice.play();
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_EQ(position(), 0);
  mixer->advance(0.7);
  // Playing a voice that already plays starts it over rather than being ignored.
  voice.play();
  EXPECT_EQ(position(), 0);
}

TEST_F(AudioVoiceTest, PitchChangesHowFastTheClipRuns) {
  voice.setClip(clipOf(1.0));
  voice.setPitch(2);
  voice.play();
  // At pitch 2 the 1 s clip lasts 0.5 s; the checks fall at 0.49 and 0.51 s.
  mixer->advance(0.49);
  EXPECT_TRUE(voice.isPlaying());
  mixer->advance(0.02);
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioVoiceTest, GlobalPauseHoldsThePlaceOfEveryVoice) {
  AudioVoice late{mixer};
  voice.setClip(clipOf(1.0));
  late.setClip(clipOf(1.0));
  voice.play();
  mixer->advance(0.3);
  mixer->setPaused(true);
  // Started under the pause, it counts as playing but stays at 0 until the pause is lifted.
  late.play();
  mixer->advance(5.0);
  EXPECT_TRUE(voice.isPlaying());
  EXPECT_TRUE(late.isPlaying());
  EXPECT_NEAR(mixer->position(0), 0.3, 1e-9);
  EXPECT_EQ(mixer->position(1), 0);

  mixer->setPaused(false);
  // The first voice goes from 0.3 to 0.99 s, then past its end at 1.01 s, while the late one is
  // only at 0.71 s.
  mixer->advance(0.69);
  EXPECT_TRUE(voice.isPlaying());
  mixer->advance(0.02);
  EXPECT_FALSE(voice.isPlaying());
  EXPECT_TRUE(late.isPlaying());
}

TEST_F(AudioVoiceTest, NoClipPlaysNothingAndANewClipStopsTheOldOne) {
  voice.play();
  EXPECT_FALSE(voice.isPlaying());
  voice.setClip(clipOf(1.0));
  voice.play();
  voice.setClip(clipOf(2.0));
  EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioVoiceTest, SettingsAreKeptInRange) {
  voice.setVolume(1.5f);
  EXPECT_EQ(voice.volume(), 1.0f);
  voice.setVolume(-1);
  EXPECT_EQ(voice.volume(), 0.0f);
  // A pitch of 0 would never reach the end of a clip, so it is raised to something above 0.
  voice.setPitch(0);
  EXPECT_GT(voice.pitch(), 0.0f);
}

TEST(AudioVoiceLifetimeTest, VoiceOutlivingItsMixerIsSilent) {
  auto mixer = std::make_shared<SilentMixer>();
  AudioVoice voice{mixer};
  voice.setClip(clipOf(1.0));
  // Drops the test's reference. The voice must not keep the mixer alive itself, or the play below
  // would start.
  mixer.reset();
  voice.play();
  EXPECT_FALSE(voice.isPlaying());
}

// Scene loads remove voices from the middle of the mixer's list; the rest must keep their own
// clip and place, and a removed voice must answer as gone.
TEST(SilentMixerTest, RemovingAVoiceLeavesTheOthersWhereTheyWere) {
  SilentMixer mixer;
  std::vector<AudioMixer::VoiceId> ids;
  for (int i = 0; i < 4; ++i) {
    ids.push_back(mixer.addVoice());
    AudioMixer::Playback playback;
    // Pitches 1 to 4 give each voice a place of its own, so a mix-up after the removal shows:
    // after 1 s in all, voice i is at i + 1 seconds.
    playback.pitch = static_cast<float>(i + 1);
    mixer.play(ids.back(), clipOf(10.0), playback);
  }
  mixer.advance(0.5);
  mixer.removeVoice(ids[1]);
  mixer.advance(0.5);
  EXPECT_FALSE(mixer.isPlaying(ids[1]));
  EXPECT_EQ(mixer.position(ids[1]), 0);
  // Calls with a removed id must do nothing, and above all must not touch a voice that moved into
  // its place.
  mixer.stop(ids[1]);
  mixer.setVolume(ids[1], 0.5f);
  for (const int i : {0, 2, 3}) {
    EXPECT_TRUE(mixer.isPlaying(ids[i])) << "voice " << i;
    EXPECT_NEAR(mixer.position(ids[i]), 1.0 * (i + 1), 1e-9) << "voice " << i;
  }
  // A new voice starts silent, whatever the removed one was doing, and the older ids must still
  // find their voices.
  const AudioMixer::VoiceId added = mixer.addVoice();
  EXPECT_FALSE(mixer.isPlaying(added));
  mixer.stop(ids[2]);
  EXPECT_FALSE(mixer.isPlaying(ids[2]));
  EXPECT_TRUE(mixer.isPlaying(ids[3]));
}

TEST(AudioMixerTest, SilentWhenAskedOrWhenTheDriverIsDummy) {
  LogCapture log;
  EXPECT_EQ(AudioMixer::create(true)->backendName(), "silent");

  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv gave.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(AudioMixer::create(false)->backendName(), "silent");
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(log.count(LogLevel::info, "dummy"), 1);
}

}  // namespace
}  // namespace engine
