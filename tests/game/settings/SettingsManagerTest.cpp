/*
 * Checks what the settings asset answers and what the settings component does to audio, haptics,
 * stored texts and links. Each test makes an engine before it touches the asset or the component,
 * then reads the effects back from that engine's systems or from the preferences.
 */
#include "game/settings/SettingsManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AppServices.h"
#include "engine/services/Haptics.h"
#include "game/settings/kaldor/GameSettings.h"

using KALDOR::GameSettings;

TEST(GameSettings, TheShippedAssetIsFoundAndItsPropertiesFollowTheRules) {
  engine::Engine engine;
  engine::LogCapture log;
  auto settings = GameSettings::Instance();
  ASSERT_TRUE(settings);
  EXPECT_EQ(log.entries().size(), 0u) << "exactly one asset: no message";
  EXPECT_EQ(settings->shareMessage, "Hey, Check this game out.");
  EXPECT_EQ(settings->ShareImageName(), "Wildshift.png");
  EXPECT_EQ(settings->PrivacyPolicy(), settings->url_Android_PrivacyPolicy);
  EXPECT_EQ(settings->GetRandomNotification().title.empty(), false);

  // The live id stays set while the flag is on, so the flag alone decides which unit is returned.
  settings->mediationRewardedAndroid = "live-unit";
  EXPECT_EQ(settings->RewardedUnit(), "live-unit");
  settings->useTestAds = true;
  EXPECT_EQ(settings->RewardedUnit(), GameSettings::kTestRewarded);
  settings->useTestAds = false;
}

TEST(SettingsManager, TogglesPauseAllAudioAndStoreTheirTexts) {
  engine::Engine engine;
  auto& settings = engine.createObject("Settings").addComponent<SettingsManager>();
  engine.runFrame();
  auto& audio = engine.system<engine::AudioSystem>();
  EXPECT_FALSE(audio.paused());

  // The first toggle silences the game, so "True" under "Sound" goes with paused audio, while
  // "True" under "Vibrate" goes with haptics switched on.
  settings.ToggleSound();
  EXPECT_TRUE(audio.paused());
  EXPECT_EQ(engine::Prefs::getString("Sound"), "True");
  settings.ToggleSound();
  EXPECT_EQ(engine::Prefs::getString("Sound"), "False");

  settings.ToggleVibrate();
  EXPECT_EQ(engine::Prefs::getString("Vibrate"), "True");
  EXPECT_TRUE(engine.system<engine::Haptics>().enabled());
  settings.ToggleVibrate();
  EXPECT_FALSE(engine.system<engine::Haptics>().enabled());
}

TEST(SettingsManager, LinksOpenTheAndroidPagesThroughTheOpener) {
  engine::Engine engine;
  auto& settings = engine.createObject("Settings").addComponent<SettingsManager>();
  settings.OpenPrivacyPolicy();
  settings.OpenAppURL();
  settings.OpenMoreGames();
  const auto& commands = engine.system<engine::AppServices>().linkCommands();
  // Stops the test on a wrong count, since the indexing below needs all three entries; they stand
  // in call order, privacy policy first.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].back(), GameSettings::Instance()->url_Android_PrivacyPolicy);
  EXPECT_EQ(commands[2].back(), GameSettings::Instance()->url_Android_MoreGames);
}
