/*
 * Checks the record that Haptics keeps of the presets it has played, each with the time of the
 * play. The fixture supplies the clock as a function, so the tests set the time by assigning to
 * now.
 */
#include "engine/services/Haptics.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  // Read through the lambda at each play, so a new value counts from the next play on.
  double now = 0;
  Haptics haptics{[this] { return now; }};
};

TEST_F(HapticsTest, SwitchedOffPlaysNothing) {
  haptics.setEnabled(false);
  for (auto preset : {HapticPreset::selection, HapticPreset::success, HapticPreset::failure,
                      HapticPreset::mediumImpact}) {
    haptics.play(preset);
  }
  EXPECT_TRUE(haptics.played().empty());
}

TEST_F(HapticsTest, RecordsPresetsInOrderWithTheirTimes) {
  EXPECT_TRUE(haptics.enabled());
  haptics.play(HapticPreset::selection);
  now = 1.5;
  haptics.play(HapticPreset::mediumImpact);
  haptics.setEnabled(false);
  // Played while switched off, this is lost for good: switching on again does not bring it back,
  // and three entries remain.
  haptics.play(HapticPreset::failure);
  haptics.setEnabled(true);
  now = 2;
  haptics.play(HapticPreset::success);

  const auto& played = haptics.played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].preset, HapticPreset::selection);
  EXPECT_EQ(played[0].time, 0);
  EXPECT_EQ(played[1].preset, HapticPreset::mediumImpact);
  EXPECT_EQ(played[1].time, 1.5);
  EXPECT_EQ(played[2].preset, HapticPreset::success);
  EXPECT_EQ(played[2].time, 2);
}

TEST_F(HapticsTest, KeepsOnlyTheLatestPresets) {
  // Times equal the play index. If four were kept, twelve plays would leave times 8 to 11.
  const size_t plays = Haptics::playedKept * 3;
  for (size_t i = 0; i < plays; ++i) {
    now = static_cast<double>(i);
    haptics.play(HapticPreset::selection);
  }
  const auto& played = haptics.played();
  ASSERT_EQ(played.size(), Haptics::playedKept);
  EXPECT_EQ(played[0].time, static_cast<double>(plays - Haptics::playedKept));
  EXPECT_EQ(played[Haptics::playedKept - 1].time, static_cast<double>(plays - 1));
}

}  // namespace
}  // namespace engine
