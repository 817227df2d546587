// The remote settings record offered to the publisher suite's settings system: which ad kinds are
// off, the suite's own timers and up to ten declared remote values. The pacing does not read it;
// it reads the keyed remote settings anew at every use (AdRemoteSettings.h).
#pragma once

#include <array>
#include <set>
#include <string>

enum class myEnum { Int_ = 0, Float_ = 1, Bool_ = 2, Long_ = 3, Double_ = 4, String_ = 5 };

// One declared remote value: its name, type and default as text.
struct RemoteConfigValuesClass {
  std::string ExperimentVar;
  myEnum varType = myEnum::Int_;
  std::string defaultValue;
};

// The suite's settings-information record.
struct RemoteConfigSettings {
  bool rewardedAdsDisabled = false;
  bool interstitialsDisabled = false;
  bool bannersDisabled = false;
  bool crossPromoDisabled = false;
  float interstitialTimer = 0;
  float rvInterstitialTimer = 0;
  float interstitialStartTimer = 0;
  int interstitialStartLevel = 0;
  std::array<RemoteConfigValuesClass, 10> remoteValArray{};
};

class RemoteConfig {
 public:
  // Created at first use.
  static RemoteConfigSettings& _settings();
  static RemoteConfigSettings& vornSettings();
  static inline std::set<std::string> remoteDataValues;
};
