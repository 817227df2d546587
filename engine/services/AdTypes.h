// The records the ad mediation SDK stand-in hands the game with its callbacks, and the choices a
// test or the headless autoplayer makes for it.
#pragma once

#include <string>

namespace engine {

enum class AdFormat { interstitial, rewarded, banner };
const char* toString(AdFormat format);

// How the viewer meets a full-screen ad: watches it to the end, watches it and taps it, closes it
// early (a rewarded video then pays nothing), or it fails to display.
enum class ShowOutcome { watch, click, closeEarly, fail };
const char* toString(ShowOutcome outcome);

// When a watched rewarded video hands out its reward: just before it is hidden, as most networks
// do, after it is hidden (some networks report it late), or twice before it is hidden (a repeat
// that a game must not pay twice).
enum class RewardOrder { normal, afterHide, twice };
const char* toString(RewardOrder order);

enum class BannerPosition { topCentre, bottomCentre };

struct AdError {
  static constexpr int noFill = 204;
  static constexpr int networkError = -1000;
  static constexpr int notReady = -24;
  static constexpr int alreadyShowing = -23;
  static constexpr int displayFailed = -4205;

  int code = 0;
  std::string message;
};

// The ad information record of every callback.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::interstitial;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // US dollars for this impression
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct BannerState {
  bool created = false;
  bool loaded = false;
  bool visible = false;  // asked to show; on screen once also loaded
  BannerPosition position = BannerPosition::bottomCentre;
};

// Whether a consent dialog applies to this user, as the SDK reports it at initialization.
enum class ConsentDialogState { unknown, applies, doesNotApply };
// Which consent flow the SDK runs: none, the standard one, or the detailed one that a privacy
// button can reopen.
enum class ConsentFlowType { none, standard, detailed };
const char* toString(ConsentDialogState state);
const char* toString(ConsentFlowType type);

struct SdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::doesNotApply;
  ConsentFlowType consentFlowType = ConsentFlowType::none;
  std::string countryCode = "US";
};

struct ConsentFlowResult {
  bool completed = true;
  AdError error;  // when not completed
};

}  // namespace engine
