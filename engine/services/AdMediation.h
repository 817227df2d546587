// Stands in for the ad mediation SDK: initialization with the consent state, interstitials and
// rewarded videos by ad unit identifier, a banner, the mediation debugger and the consent flow.
// Seen from the game it behaves like the real service: loads take a while of real time (drawn from
// the engine's random source) and may fail, an ad stays on screen for a few seconds, and every
// callback comes later on the main thread, never inside the call that caused it. A shown ad is
// drawn over the game (AdOverlay) with a close control that ends it early, without a reward; the
// show policy (tests and the headless runner set it) decides how each show ends when nobody
// presses it, and the reward order when a watched video hands out its reward. Every call and
// callback is written to the analytics log under the service "ads".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdTypes.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/SdkEvent.h"

namespace engine {

class Engine;
class ServiceQueue;

class AdMediation : public EngineSystem {
 public:
  // Seconds are real (unscaled) time.
  struct Settings {
    double initSeconds = 0.8;
    double minLoadSeconds = 0.3;
    double maxLoadSeconds = 1.5;
    float fillRate = 1;              // share of loads that find an ad
    double displaySeconds = 0.2;     // from the show request to the ad on screen
    double interstitialSeconds = 3;  // on screen when watched to the end
    double rewardedSeconds = 5;
    double closeEarlySeconds = 1.5;
    double closeControlSeconds = 1.5;  // on screen before the close control appears
    RewardOrder rewardOrder = RewardOrder::normal;
    double lateRewardSeconds = 0.25;  // after the hide, with RewardOrder::afterHide
    double bannerRetrySeconds = 10;   // the SDK retries a failed banner load by itself
    double consentFlowSeconds = 2;
    std::vector<std::string> networks{"Network Alpha", "Network Beta", "Network Gamma"};
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    double bannerRevenue = 0.0008;
    AdReward reward{"Reward", 1};
    SdkConfiguration configuration;
    std::optional<AdError> consentFlowError;
  };

  // The callbacks of one ad format. Banners use loaded, load failed and revenue paid.
  struct Events {
    SdkEvent<const std::string&, const AdInfo&> loaded;
    SdkEvent<const std::string&, const AdError&> loadFailed;
    SdkEvent<const std::string&, const AdInfo&> displayed;
    SdkEvent<const std::string&, const AdError&, const AdInfo&> displayFailed;
    SdkEvent<const std::string&, const AdInfo&> clicked;
    SdkEvent<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
    SdkEvent<const std::string&, const AdInfo&> hidden;
    SdkEvent<const std::string&, const AdInfo&> revenuePaid;
  };

  using ShowPolicy = std::function<ShowOutcome(const AdInfo&)>;

  explicit AdMediation(Engine& engine) : engine_(engine), overlay_(engine) {}

  Settings& settings() { return settings_; }

  // ---- initialization
  // Later calls are ignored. Without a key the SDK stays uninitialized.
  void initialize(const std::string& sdkKey);
  bool isInitialized() const { return initialized_; }
  const SdkConfiguration& configuration() const { return configuration_; }
  SdkEvent<const SdkConfiguration&>& initializedEvent() { return initializedEvent_; }

  // ---- interstitials and rewarded videos
  // Loads asked for before initialization start when it completes. A unit already loading or
  // loaded is left as it is.
  void load(AdFormat format, const std::string& adUnitId);
  bool isReady(AdFormat format, const std::string& adUnitId) const;
  // Not ready, or another ad on screen: display failed.
  void show(AdFormat format, const std::string& adUnitId, const std::string& placement);
  // From an accepted show until its ad is hidden or fails to display.
  bool isShowingFullscreenAd() const { return showing_; }
  // The close control of the ad on screen: once it is offered, ends the ad now, without a reward.
  // Returns whether it did.
  bool closeAd();
  const AdOverlay& overlay() const { return overlay_; }
  Events& events(AdFormat format);

  // Decides how each accepted show ends; without one every ad is watched to the end.
  void setShowPolicy(ShowPolicy policy) { policy_ = std::move(policy); }
  // The next count loads (banners too) fail with the code.
  void failNextLoads(int count, int code = AdError::noFill);

  // ---- banner
  void createBanner(const std::string& adUnitId, BannerPosition position);
  void showBanner(const std::string& adUnitId);
  void hideBanner(const std::string& adUnitId);
  BannerState bannerState(const std::string& adUnitId) const;

  // ---- tools
  void showMediationDebugger();
  void closeMediationDebugger() { debuggerShown_ = false; }
  bool mediationDebuggerShown() const { return debuggerShown_; }
  // The flow's result comes through done once the user has gone through it.
  void showConsentFlow(std::function<void(const ConsentFlowResult&)> done);
  bool consentFlowShowing() const { return consentFlowShowing_; }

  // Counts the ad's seconds down on the screen.
  void lateFrame() override;

 private:
  struct Draw {
    double seconds = 0;
    std::optional<AdError> error;
    std::string network;
  };
  struct Unit {
    bool loading = false;
    bool ready = false;
    bool held = false;  // asked for before initialization
    AdInfo info;
  };
  // The full-screen ad from its accepted show to its end.
  struct Showing {
    uint64_t id = 0;
    AdInfo info;
    double endsAt = 0;      // unscaled time it would end if nobody closed it
    double closableAt = 0;  // and when its close control appears
    bool onScreen = false;  // displayed and not ended yet
  };
  struct Banner {
    BannerState state;
    bool held = false;
    bool paid = false;  // revenue paid for the loaded banner
    std::string network;
  };

  ServiceQueue& queue();
  void record(std::string_view event, const AnalyticsLog::Record& fields);
  Draw drawLoad();
  double revenueOf(AdFormat format) const;
  void finishInitialize();
  void startLoad(AdFormat format, const std::string& adUnitId);
  void finishLoad(AdFormat format, const std::string& adUnitId, Draw draw);
  void failShow(const AdInfo& info, AdError error);
  void presentAd(const AdInfo& info, ShowOutcome outcome);
  void displayAd(uint64_t id);
  // Ends the show with this id, once: the reward first when it was earned (in the reward order),
  // then the hide.
  void endAd(uint64_t id, bool rewarded);
  void raiseReward(const AdInfo& info);
  void drawBanner(const std::string& adUnitId);
  void startBannerLoad(const std::string& adUnitId);
  void finishBannerLoad(const std::string& adUnitId, Draw draw);
  void payBanner(const std::string& adUnitId);

  Engine& engine_;
  Settings settings_;
  bool initializing_ = false;
  bool initialized_ = false;
  SdkConfiguration configuration_;
  SdkEvent<const SdkConfiguration&> initializedEvent_;
  Events interstitial_, rewarded_, banner_;
  std::map<std::pair<AdFormat, std::string>, Unit> units_;
  std::map<std::string, Banner> banners_;
  ShowPolicy policy_;
  bool showing_ = false;
  Showing current_;
  uint64_t shows_ = 0;
  AdOverlay overlay_;
  int forcedFailures_ = 0;
  int forcedCode_ = AdError::noFill;
  bool debuggerShown_ = false;
  bool consentFlowShowing_ = false;
};

}  // namespace engine
