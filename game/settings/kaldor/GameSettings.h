// The framework's settings asset: the sound and vibration switches, the store, privacy and
// more-games links, the share text, the ad back-end switches and unit identifiers, and the reminder
// notification texts. One instance, found among the assets or made in memory.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/SingletonScriptable.h"

namespace KALDOR {

struct Notification {
  std::string title;
  std::string message;
};

enum class AdType { Mediation, NetworkA, NetworkB, None };

class GameSettings : public SingletonScriptable<GameSettings> {
 public:
  static constexpr const char* assetType = "KALDOR.GameSettings";

  bool soundStatus = false;
  bool vibrateStatus = false;
  std::string url_Android_PrivacyPolicy = "https://wildshift.example.com/privacy";
  std::string url_iOS_PrivacyPolicy = "https://wildshift.example.com/privacy";
  std::string url_Android = "https://wildshift.example.com/store/android";
  std::string url_iOS = "https://wildshift.example.com/store/ios";
  std::string url_Android_MoreGames = "https://wildshift.example.com/games/android";
  std::string url_iOS_MoreGames = "https://wildshift.example.com/games/ios";
  std::string shareImage;  // a texture name; none by default
  std::string shareMessage = "Hey, Check this game out.";
  std::string bundleIdentifier;
  std::string productName;
  bool canShowAds = false;
  AdType adType = AdType::Mediation;
  bool useTestAds = false;
  // Ad units and keys of the two back-ends, per ad kind and operating system.
  std::string mediationSdkKey;
  std::string mediationInterstitialAndroid, mediationInterstitialIos;
  std::string mediationRewardedAndroid, mediationRewardedIos;
  std::string mediationBannerAndroid, mediationBannerIos;
  std::string networkAppIdAndroid, networkAppIdIos;
  std::string networkInterstitialAndroid, networkInterstitialIos;
  std::string networkRewardedAndroid, networkRewardedIos;
  std::string networkBannerAndroid, networkBannerIos;
  std::string networkAppKeyAndroid, networkAppKeyIos;
  std::vector<Notification> notifications;
  std::vector<double> notificationFireTimes;

  // Fixed test units of the ad networks, returned while useTestAds is set.
  static constexpr const char* kTestInterstitial = "test-interstitial-unit";
  static constexpr const char* kTestRewarded = "test-rewarded-unit";
  static constexpr const char* kTestBanner = "test-banner-unit";
  static constexpr const char* kTestAppKey = "test-app-key";

  bool SoundStatus() const { return soundStatus; }
  // Stores "True" or "False" under "Sound".
  void SoundStatus(bool value);
  bool VibrateStatue() const { return vibrateStatus; }
  // Stores "True" or "False" under "Vibrate".
  void VibrateStatue(bool value);
  const std::string& PrivacyPolicy() const { return url_Android_PrivacyPolicy; }
  const std::string& AppUrl() const { return url_Android; }
  const std::string& MoreGames() const { return url_Android_MoreGames; }
  // "<product name>.png".
  std::string ShareImageName() const;

  std::string InterstitialUnit() const;
  std::string RewardedUnit() const;
  std::string BannerUnit() const;
  std::string AppKey() const;
  const std::string& SdkKey() const { return mediationSdkKey; }

  // One of the notifications at random; an empty one when there are none.
  Notification GetRandomNotification() const;
};

void from_json(const nlohmann::json& json, GameSettings& settings);

}  // namespace KALDOR
