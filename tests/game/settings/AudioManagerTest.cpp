/*
 * Checks two sound services against a real engine and a preference store in a temporary folder:
 * the global AudioManager, with its themes, mute and vibration switches, and KALDOR::AudioManager.
 * The fixture routes engine::Prefs to the store first, and build() then fills a service and runs a
 * frame, so a test that needs stored choices must write them before calling build(). Results are
 * read back from the sound sources, the buttons, the haptics record, the log and StoredSettings.
 */
#include "game/settings/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/core/StoredSettings.h"
#include "game/settings/kaldor/AudioManager.h"
#include "tests/support/TempFolder.h"

using engine::HapticPreset;

namespace {

// The buffer holds seconds * 44100 samples, so half a second gives 22050. A sound's length decides
// how many frames it plays in these tests.
std::shared_ptr<const engine::AudioClip> clip(const std::string& name, float seconds) {
  return std::make_shared<engine::AudioClip>(
      name, 1, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.5f));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    store.open(folder.path());
    engine::Prefs::use(&store);
  }
  // Prefs keeps the pointer it was given, so it is cleared here, before the store member is
  // destroyed.
  ~AudioManagerTest() override { engine::Prefs::use(nullptr); }

  // Builds the service as the game scene does: the table, the themes and the four buttons.
  AudioManager& build() {
    engine.beginBuild();
    auto& object = engine.createObject("AudioManager");
    auto& audio = object.addComponent<AudioManager>();
    audio.themes = {clip("Theme1", 5), clip("Theme2", 5), clip("Theme3", 5)};
    // The theme row has no clip of its own: the service picks one from themes. It must stay at
    // index 0, where the mute test looks for it.
    audio.sounds = {{"Theme", nullptr, 0.6f, 1, true, {}},
                    {"Transform", clip("Transform", 0.5f), 1, 1, false, {}},
                    {"Hit", clip("Hit", 0.5f), 1, 1, false, {}}};
    for (auto* pair : {&audio.soundButtons, &audio.vibrationButtons})
      for (auto& button : *pair) {
        button = engine.createObject("button");
        button->setActive(false);
      }
    engine.endBuild();
    engine.runFrame();
    return audio;
  }

  bool playing(AudioManager& audio, const std::string& name) {
    for (auto& s : audio.sounds)
      if (s.name == name) return s.source->isPlaying();
    return false;
  }

  TempFolder folder;
  engine::PrefsStore store;
  engine::Engine engine;
};

TEST_F(AudioManagerTest, FirstStartPlaysTheThemeWithSoundAndVibrationOn) {
  AudioManager& audio = build();
  EXPECT_FALSE(audio.isMute);
  EXPECT_TRUE(audio.isVibration);
  EXPECT_TRUE(playing(audio, "Theme"));
  EXPECT_TRUE(audio.soundButtons[0]->activeSelf());
  EXPECT_FALSE(audio.soundButtons[1]->activeSelf());
  EXPECT_TRUE(audio.vibrationButtons[0]->activeSelf());
  EXPECT_FALSE(audio.vibrationButtons[1]->activeSelf());
  EXPECT_TRUE(engine.system<engine::Haptics>().enabled());
}

TEST_F(AudioManagerTest, MuteStopsTheThemeAndBlocksNewSoundsWhileStopStillWorks) {
  AudioManager& audio = build();
  audio.Play("Transform");
  audio.Play("Hit");
  audio.MuteToggle();
  EXPECT_FALSE(playing(audio, "Theme"));
  EXPECT_TRUE(playing(audio, "Transform")) << "sounds already playing go on to their end";
  audio.Stop("Hit");
  EXPECT_FALSE(playing(audio, "Hit"));
  // Forty frames at 60 a second are about 0.67 s, longer than the 0.5 s clip.
  engine.runFrames(40);
  EXPECT_FALSE(playing(audio, "Transform"));
  audio.Play("Transform");
  EXPECT_FALSE(playing(audio, "Transform"));
  EXPECT_TRUE(StoredSettings::GetBool("IsMute"));

  std::set<std::string> themes;
  // The loop starts muted, so the first toggle of a round unmutes and the second mutes again. If
  // the three themes are equally likely, twelve equal picks in a row come up about once in 177,147
  // runs.
  for (int i = 0; i < 12; ++i) {
    audio.MuteToggle();
    ASSERT_TRUE(playing(audio, "Theme"));
    themes.insert(audio.sounds[0].source->clip()->name());
    audio.MuteToggle();
  }
  EXPECT_GT(themes.size(), 1u) << "unmuting picks a new random theme";
}

TEST_F(AudioManagerTest, StoredChoicesAreReadAtCreation) {
  StoredSettings::SetBool("IsMute", true);
  StoredSettings::SetBool("IsVibration", false);
  AudioManager& audio = build();
  EXPECT_TRUE(audio.isMute);
  EXPECT_FALSE(playing(audio, "Theme"));
  EXPECT_TRUE(audio.soundButtons[1]->activeSelf());
  EXPECT_TRUE(audio.vibrationButtons[1]->activeSelf());
  EXPECT_FALSE(engine.system<engine::Haptics>().enabled());
}

TEST_F(AudioManagerTest, VibrationOffSilencesEveryPreset) {
  AudioManager& audio = build();
  auto& haptics = engine.system<engine::Haptics>();
  audio.OnVibrate(HapticPreset::selection);
  audio.VibrateToggle();
  for (auto preset : {HapticPreset::selection, HapticPreset::success, HapticPreset::failure,
                      HapticPreset::mediumImpact})
    audio.OnVibrate(preset);
  ASSERT_EQ(haptics.played().size(), 1u);
  EXPECT_EQ(haptics.played()[0].preset, HapticPreset::selection);
  // The default passed is true, so a choice that was not stored would fail here.
  EXPECT_FALSE(StoredSettings::GetBool("IsVibration", true));
}

TEST_F(AudioManagerTest, UnknownNamesWarnAndDoNothing) {
  AudioManager& audio = build();
  engine::LogCapture log;
  audio.Play("Nope");
  audio.Stop("Nope");
  EXPECT_EQ(log.count(engine::LogLevel::warning, "no sound named \"Nope\""), 2);
}

TEST_F(AudioManagerTest, FrameworkServiceGivesEachSoundAChildAndIgnoresUnknownNames) {
  auto& object = engine.createObject("Framework audio");
  engine.beginBuild();
  auto& audio = object.addComponent<KALDOR::AudioManager>();
  audio._sounds = {{"Click", clip("ClickClip", 0.2f), 1, 1, {}}};
  engine.endBuild();
  ASSERT_EQ(object.transform().childCount(), 1);
  // The child is named after the clip, not after the sound's own name.
  EXPECT_EQ(object.transform().child(0).gameObject().name(), "ClickClip");
  audio.Play("Click");
  EXPECT_TRUE(audio._sounds[0]._source->isPlaying());
  audio.Play("Missing");
  audio.Stop("Click");
  EXPECT_FALSE(audio._sounds[0]._source->isPlaying());
}

}  // namespace
