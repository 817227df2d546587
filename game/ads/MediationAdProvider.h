// The ad provider: holds the ad unit identifiers, loads and shows ads through the ad mediation SDK
// and handles every callback of the SDK: reloads, the payout of a rewarded video (through
// AdManager), the reports to the analytics services and the times the interstitial pacing reads.
// One instance lives for the whole run; its callbacks stay registered for as long.
//
// Failed loads, failed displays and shows that find no ad are retried on a RetrySchedule (2, 4 …
// 64 s of real time), never at once, so a phone with no network does not spin.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/AdTypes.h"
#include "game/ads/RetrySchedule.h"
#include "game/core/Singleton.h"

enum class VornAdTypeFlag { All = 0, Interstitial = 1, Rewarded = 2, Banner = 3, CrossPromo = 4 };

class MediationAdProvider : public Singleton<MediationAdProvider> {
 public:
  // The unit identifiers per operating system; the game is built for Android and uses those. Read
  // from the configuration ("interstitial_ad_unit_android" …) when the first instance is created.
  static inline std::string interstitialAdUnitiOS, interstitialAdUnitAndroid;
  static inline std::string rewardedAdUnitiOS, rewardedAdUnitAndroid;
  static inline std::string bannerAdUnitiOS, bannerAdUnitAndroid;
  static inline std::string crossPromoAdUnitiOS, crossPromoAdUnitAndroid;
  static inline float crossPromoXDegrees = 0, crossPromoYDegrees = 0, crossPromoWDegrees = 0,
                      crossPromoHDegrees = 0, crossPromoRDegrees = 0;
  // Unscaled time of the last rewarded-video show or payout; the interstitial pacing reads it.
  float lastRVTime = 0;
  // The privacy-policy link of every network the mediation reaches, in insertion order.
  std::vector<std::pair<std::string, std::string>> _privacyLinks;

  // What the run's ads came to, for the headless reports.
  struct Counts {
    int requested = 0;      // rewarded-video show requests
    int shown = 0;          // rewarded videos displayed
    int paid = 0;           // rewarded videos that paid
    int failed = 0;         // show requests that found no video, and display failures
    int interstitials = 0;  // interstitials sent on screen (result-screen and app-open)
    std::vector<std::string> paidPlacements;
  };
  Counts counts;

  static const std::string& InterstitialAdUnit() { return interstitialAdUnitAndroid; }
  const std::string& rewardedAdUnit() const { return rewardedAdUnitAndroid; }
  const std::string& bannerAdUnit() const { return bannerAdUnitAndroid; }
  const std::string& crossPromoAdUnit() const { return crossPromoAdUnitAndroid; }
  int Priority() const { return 1; }
  std::string Name() const { return "MediationAdProvider"; }

  void LoadAds(VornAdTypeFlag adsToLoad);
  // level and additionalData are not used.
  void ShowAd(VornAdTypeFlag adType, const std::string& placement, std::optional<int> level = {},
              const std::map<std::string, std::string>& additionalData = {});
  void HideAd(VornAdTypeFlag adType, const std::string& placement = {},
              std::optional<int> level = {},
              const std::map<std::string, std::string>& additionalData = {});
  bool IsAdReady(VornAdTypeFlag adType) const;

  // Shows the rewarded video, or "Please Try Again" when none is ready; whether it was shown.
  bool ShowRewarded(const std::string& placement);
  // The result-screen interstitial, under the pacing rules.
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void ShowCrossPromo();
  void HideCrossPromo() {}

  void SetInterstitialAdUnit(const std::string& iosAdUnit, const std::string& androidAdUnit);
  void SetRewardedAdUnit(const std::string& iosAdUnit, const std::string& androidAdUnit);
  void SetBannerAdUnit(const std::string& iosAdUnit, const std::string& androidAdUnit);
  void SetCrossPromo(const std::string& iosAdUnit, const std::string& androidAdUnit, float xDegrees,
                     float yDegrees, float wDegrees, float hDegrees, float rDegrees);

  bool IsInitialized() const;
  std::vector<std::string> GetPrivacyLinks() const;
  void OpenMediationDebugger();

  // Callbacks of the SDK.
  void OnAdLoaded(const std::string& adUnitId, const engine::AdInfo& info);
  void OnAdLoadFail(const std::string& adUnitId, const engine::AdError& error);
  void OnAdDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
  void OnAdDisplayFailed(const std::string& adUnitId, const engine::AdError& error,
                         const engine::AdInfo& info);
  void OnAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnAdHiddenEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void OnAdHiddenInterstitialEvent(const std::string& adUnitId, const engine::AdInfo& info);
  void ReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward,
                           const engine::AdInfo& info);
  void OnMediationInitialized(const engine::SdkConfiguration& configuration);

  // The retries waiting or due next, per kind (tests read them).
  const RetrySchedule& retries(VornAdTypeFlag kind) const;

 protected:
  void OnAwake() override;

 private:
  void MediationInitialize();
  void Initialize();
  // Which kind a unit identifier is: interstitial, rewarded, then banner; nothing for others.
  std::optional<VornAdTypeFlag> KindOf(const std::string& adUnitId) const;
  // Loads the kind again after the schedule's next wait.
  void RetryLater(VornAdTypeFlag kind);
  engine::Routine Retry(VornAdTypeFlag kind, double seconds);
  // The placement the reports of a rewarded callback carry: the shown video's.
  std::string VideoPlacement() const;
  static float Now();

  RetrySchedule interstitialRetry_, rewardedRetry_;
};
