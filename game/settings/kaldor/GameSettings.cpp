/*
 * Keeps the player's switches in step with the stored preferences, chooses between test and
 * configured ad identifiers, picks reminders and fills the settings from JSON. The setters change
 * the field and the preference together, so writing the fields directly leaves the preference
 * behind.
 */
#include "game/settings/kaldor/GameSettings.h"

#include "engine/prefs/Prefs.h"
#include "engine/services/AppServices.h"
#include "game/core/StoredKeys.h"

namespace KALDOR {

// The preference is a text, "True" or "False", not a number; code reading the key must expect
// these exact words.
void GameSettings::SoundStatus(bool value) {
  soundStatus = value;
  engine::Prefs::setString(StoredKeys::Sound, value ? "True" : "False");
}

void GameSettings::VibrateStatue(bool value) {
  vibrateStatus = value;
  engine::Prefs::setString(StoredKeys::Vibrate, value ? "True" : "False");
}

// Uses the running engine's product name, not the productName field; with no engine the result is
// "Wildshift.png".
std::string GameSettings::ShareImageName() const {
  engine::Engine* e = engine::Engine::currentOrNull();
  const std::string product = e ? e->system<engine::AppServices>().productName() : "Wildshift";
  return product + ".png";
}

// The test switch is read on each call, so changing useTestAds affects the next request for a
// unit.
std::string GameSettings::InterstitialUnit() const {
  return useTestAds ? kTestInterstitial : mediationInterstitialAndroid;
}
std::string GameSettings::RewardedUnit() const {
  return useTestAds ? kTestRewarded : mediationRewardedAndroid;
}
std::string GameSettings::BannerUnit() const {
  return useTestAds ? kTestBanner : mediationBannerAndroid;
}
std::string GameSettings::AppKey() const {
  return useTestAds ? kTestAppKey : networkAppKeyAndroid;
}

Notification GameSettings::GetRandomNotification() const {
  if (notifications.empty()) return {};
  engine::Engine* e = engine::Engine::currentOrNull();
  const int count = static_cast<int>(notifications.size());
  // Without an engine there is no random source, so the first entry is returned; the empty list
  // has already been handled.
  return notifications[e ? e->random().range(0, count) : 0];
}

// A missing key keeps the field's current value, so the defaults in the class hold for a partial
// asset. A key with a value of the wrong type makes the JSON library throw.
void from_json(const nlohmann::json& j, GameSettings& s) {
  auto text = [&](const char* key, std::string& field) { field = j.value(key, field); };
  s.soundStatus = j.value("soundStatus", s.soundStatus);
  s.vibrateStatus = j.value("vibrateStatus", s.vibrateStatus);
  text("url_Android_PrivacyPolicy", s.url_Android_PrivacyPolicy);
  text("url_iOS_PrivacyPolicy", s.url_iOS_PrivacyPolicy);
  text("url_Android", s.url_Android);
  text("url_iOS", s.url_iOS);
  text("url_Android_MoreGames", s.url_Android_MoreGames);
  text("url_iOS_MoreGames", s.url_iOS_MoreGames);
  text("shareImage", s.shareImage);
  text("shareMessage", s.shareMessage);
  text("bundleIdentifier", s.bundleIdentifier);
  text("productName", s.productName);
  s.canShowAds = j.value("canShowAds", s.canShowAds);
  s.useTestAds = j.value("useTestAds", s.useTestAds);
  text("mediationInterstitialAndroid", s.mediationInterstitialAndroid);
  text("mediationRewardedAndroid", s.mediationRewardedAndroid);
  text("mediationBannerAndroid", s.mediationBannerAndroid);
  // Anything but an array is skipped. Entries are appended to those already held, and a missing
  // title or message becomes an empty text.
  if (auto it = j.find("notifications"); it != j.end() && it->is_array())
    for (const auto& n : *it)
      s.notifications.push_back({n.value("title", ""), n.value("message", "")});
  // Unlike the fields above, a missing key empties this list instead of keeping it.
  s.notificationFireTimes = j.value("notificationFireTimes", std::vector<double>{});
}

}  // namespace KALDOR
