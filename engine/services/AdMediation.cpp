/*
 * Plays the part of an ad SDK without a network: load times, failures, displays, clicks, rewards
 * and revenue come from settings_, a policy and random draws. Steps are chained through the
 * ServiceQueue, and each outcome is recorded in the analytics log before its event is raised. A
 * full-screen ad goes from load to show, presentAd, displayAd and endAd; showing_ admits one at a
 * time and current_ describes it. Banners have their own map and load path. Requests made before
 * initialization are held and started when it finishes.
 */
#include "engine/services/AdMediation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "engine/services/Configuration.h"
#include "engine/services/ServiceQueue.h"

namespace engine {
namespace {

AnalyticsLog::Record describe(const AdInfo& info) {
  return {{"format", toString(info.format)},
          {"ad_unit", info.adUnitId},
          {"placement", info.placement},
          {"network", info.networkName}};
}

AnalyticsLog::Record describe(const AdInfo& info, const AdError& error) {
  AnalyticsLog::Record fields = describe(info);
  fields["code"] = error.code;
  fields["message"] = error.message;
  return fields;
}

}  // namespace

ServiceQueue& AdMediation::queue() {
  return engine_.system<ServiceQueue>();
}

void AdMediation::record(std::string_view event, const AnalyticsLog::Record& fields) {
  engine_.system<AnalyticsLog>().record("ads", event, fields);
}

AdMediation::Events& AdMediation::events(AdFormat format) {
  switch (format) {
    case AdFormat::interstitial:
      return interstitial_;
    case AdFormat::rewarded:
      return rewarded_;
    case AdFormat::banner:
      return banner_;
  }
  return interstitial_;
}

double AdMediation::revenueOf(AdFormat format) const {
  switch (format) {
    case AdFormat::interstitial:
      return settings_.interstitialRevenue;
    case AdFormat::rewarded:
      return settings_.rewardedRevenue;
    case AdFormat::banner:
      return settings_.bannerRevenue;
  }
  return 0;
}

// The count is shared by all formats: full-screen loads, banner loads and banner retries each use
// up one.
void AdMediation::failNextLoads(int count, int code) {
  forcedFailures_ = count;
  forcedCode_ = code;
}

AdMediation::Draw AdMediation::drawLoad() {
  Random& random = engine_.random();
  Draw draw;
  draw.seconds = random.range(static_cast<float>(settings_.minLoadSeconds),
                              static_cast<float>(settings_.maxLoadSeconds));
  // Forced failures come before the fill rate and take no random value for it. With a fill rate of
  // 0.8, a drawn value of 0.85 fails and 0.5 loads.
  if (forcedFailures_ > 0) {
    --forcedFailures_;
    draw.error = AdError{forcedCode_, "Forced failure"};
  } else if (settings_.fillRate < 1 && random.value() >= settings_.fillRate) {
    draw.error = AdError{AdError::noFill, "No Fill"};
  }
  // A failed load names no network, and neither does one with an empty network list.
  if (!draw.error && !settings_.networks.empty())
    draw.network = settings_.networks[random.range(0, static_cast<int>(settings_.networks.size()))];
  return draw;
}

// ---- initialization

void AdMediation::initialize(const std::string& sdkKey) {
  // Recorded even when the call is then ignored, and with only the presence of the key, not its
  // value.
  record("initialize", {{"has_sdk_key", !sdkKey.empty()}});
  if (initialized_ || initializing_) return;
  if (sdkKey.empty()) {
    Log::error("Ad mediation: no SDK key; the SDK stays uninitialized");
    return;
  }
  initializing_ = true;
  Log::info("Ad mediation: initializing with the SDK key " + Configuration::mask(sdkKey));
  queue().after(settings_.initSeconds, [this] { finishInitialize(); });
}

void AdMediation::finishInitialize() {
  initializing_ = false;
  initialized_ = true;
  // Copied when initialization ends, so changes made to the settings during the wait still count.
  configuration_ = settings_.configuration;
  record("initialized", {{"consent_dialog_state", toString(configuration_.consentDialogState)},
                         {"consent_flow_type", toString(configuration_.consentFlowType)},
                         {"country_code", configuration_.countryCode}});
  Log::info("Ad mediation: initialized");
  // Held units still have loading set, so a handler of the initialized event that loads one of
  // them again does not start a second load.
  for (auto& [key, unit] : units_) {
    if (!unit.held) continue;
    unit.held = false;
    startLoad(key.first, key.second);
  }
  for (auto& [adUnitId, banner] : banners_) {
    if (!banner.held) continue;
    banner.held = false;
    startBannerLoad(adUnitId);
  }
  const SdkConfiguration configuration = configuration_;
  initializedEvent_.raise(configuration);
}

// ---- interstitials and rewarded videos

void AdMediation::load(AdFormat format, const std::string& adUnitId) {
  record("load", {{"format", toString(format)}, {"ad_unit", adUnitId}});
  if (format == AdFormat::banner) {
    Log::warning("Ad mediation: banners load when they are created");
    return;
  }
  if (adUnitId.empty()) {
    Log::warning(std::string("Ad mediation: load of an ") + toString(format) +
                 " ad without an ad unit identifier");
    return;
  }
  Unit& unit = units_[{format, adUnitId}];
  // A repeated load is dropped without an event, whether the first is still under way or its ad is
  // waiting to be shown.
  if (unit.loading || unit.ready) return;
  unit.loading = true;
  if (!initialized_) {
    // loading is already set, so several requests before initialization become one load.
    unit.held = true;
    return;
  }
  startLoad(format, adUnitId);
}

void AdMediation::startLoad(AdFormat format, const std::string& adUnitId) {
  Draw draw = drawLoad();
  // Read before the call below, which moves draw into the lambda; argument evaluation order is not
  // fixed.
  const double seconds = draw.seconds;
  queue().after(seconds, [this, format, adUnitId, draw = std::move(draw)] {
    finishLoad(format, adUnitId, draw);
  });
}

void AdMediation::finishLoad(AdFormat format, const std::string& adUnitId, Draw draw) {
  Unit& unit = units_[{format, adUnitId}];
  // Cleared before the events, so a loadFailed handler can call load again. Full-screen units are
  // not retried here.
  unit.loading = false;
  // Connectivity is checked when the load ends, not when it starts. A failure already drawn keeps
  // its own code.
  if (!draw.error && !engine_.system<AppServices>().internetReachable())
    draw.error = AdError{AdError::networkError, "The internet is not reachable"};
  if (draw.error) {
    record("load_failed", {{"format", toString(format)},
                           {"ad_unit", adUnitId},
                           {"code", draw.error->code},
                           {"message", draw.error->message}});
    events(format).loadFailed.raise(adUnitId, *draw.error);
    return;
  }
  unit.ready = true;
  unit.info = AdInfo{adUnitId, format, draw.network, "", revenueOf(format)};
  // A copy, since a handler may show or reload the unit and change it.
  const AdInfo info = unit.info;
  record("loaded", describe(info));
  events(format).loaded.raise(adUnitId, info);
}

bool AdMediation::isReady(AdFormat format, const std::string& adUnitId) const {
  if (format == AdFormat::banner) return bannerState(adUnitId).loaded;
  auto it = units_.find({format, adUnitId});
  return it != units_.end() && it->second.ready;
}

void AdMediation::show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
  // Failures before the ad is picked report this bare info, with no network and zero revenue.
  AdInfo info{adUnitId, format, "", placement, 0};
  if (format == AdFormat::banner) {
    record("show", describe(info));
    Log::warning("Ad mediation: banners are shown with showBanner");
    return;
  }
  auto it = units_.find({format, adUnitId});
  // Tested before readiness, so a ready ad refused because of another one stays ready for a later
  // show.
  if (showing_) {
    record("show", describe(info));
    failShow(info, {AdError::alreadyShowing, "Another ad is showing"});
    return;
  }
  if (it == units_.end() || !it->second.ready) {
    record("show", describe(info));
    failShow(info, {AdError::notReady, "Ad not ready"});
    return;
  }
  // One load serves one show, even when the display then fails.
  it->second.ready = false;
  info = it->second.info;
  info.placement = placement;
  // Set before the display delay, so a second show during that delay is refused.
  showing_ = true;
  const ShowOutcome outcome = policy_ ? policy_(info) : ShowOutcome::watch;
  AnalyticsLog::Record fields = describe(info);
  fields["outcome"] = toString(outcome);
  record("show", fields);
  presentAd(info, outcome);
}

void AdMediation::failShow(const AdInfo& info, AdError error) {
  // The failure is reported through the queue, and showing_ is left alone because it may belong to
  // another ad.
  queue().after(0, [this, info, error] {
    record("display_failed", describe(info, error));
    events(info.format).displayFailed.raise(info.adUnitId, error, info);
  });
}

void AdMediation::presentAd(const AdInfo& info, ShowOutcome outcome) {
  const double shown = settings_.displaySeconds;
  // The queued steps carry this number, and those of an earlier show are ignored when it no longer
  // matches current_.
  const uint64_t id = ++shows_;
  if (outcome == ShowOutcome::fail) {
    // showing_ stays set until the failure is reported, which blocks other shows for that time.
    // current_ is not touched, as nothing reaches the screen.
    queue().after(shown, [this, info] {
      showing_ = false;
      const AdError error{AdError::displayFailed, "Display failed"};
      record("display_failed", describe(info, error));
      events(info.format).displayFailed.raise(info.adUnitId, error, info);
    });
    return;
  }
  const double onScreen = outcome == ShowOutcome::closeEarly  ? settings_.closeEarlySeconds
                          : info.format == AdFormat::rewarded ? settings_.rewardedSeconds
                                                              : settings_.interstitialSeconds;
  const double now = engine_.time().unscaledTime;
  // With now 100, a display delay of 0.5, 30 seconds on screen and a close control after 5, the ad
  // ends at 130.5 and can be closed from 105.5.
  current_ =
      Showing{id, info, now + shown + onScreen, now + shown + settings_.closeControlSeconds, false};
  queue().after(shown, [this, id] { displayAd(id); });
  if (outcome == ShowOutcome::click) {
    // The click falls halfway through the time on screen, at 115.5 in the same example, and is
    // dropped if the ad was closed before.
    queue().after(shown + onScreen / 2, [this, id, info] {
      if (id != current_.id || !current_.onScreen) return;
      record("clicked", describe(info));
      events(info.format).clicked.raise(info.adUnitId, info);
    });
  }
  // A clicked rewarded ad still earns its reward; an interstitial does not earn one.
  const bool earned = info.format == AdFormat::rewarded && outcome != ShowOutcome::closeEarly;
  queue().after(shown + onScreen, [this, id, earned] { endAd(id, earned); });
}

void AdMediation::displayAd(uint64_t id) {
  if (id != current_.id) return;
  current_.onScreen = true;
  const AdInfo info = current_.info;
  overlay_.showAd(info.networkName, toString(info.format), [this] { closeAd(); });
  // Gives the overlay its countdown and close control at once instead of at the next update.
  lateFrame();
  record("displayed", describe(info));
  events(info.format).displayed.raise(info.adUnitId, info);
  // Revenue is paid on display, so closing the ad early does not change it.
  AnalyticsLog::Record paid = describe(info);
  paid["revenue"] = info.revenue;
  paid["currency"] = "USD";
  record("revenue_paid", paid);
  events(info.format).revenuePaid.raise(info.adUnitId, info);
}

bool AdMediation::closeAd() {
  // Refuses the press when no ad is on screen or its close control is not open yet.
  if (!current_.onScreen || engine_.time().unscaledTime < current_.closableAt) return false;
  record("closed_early", describe(current_.info));
  const uint64_t id = current_.id;
  // Ends without a reward even if the timed end would have given one. It goes through the queue
  // because this runs as the overlay's own callback.
  queue().after(0, [this, id] { endAd(id, false); });
  current_.closableAt = current_.endsAt;  // one press ends it
  return true;
}

void AdMediation::endAd(uint64_t id, bool rewarded) {
  // Both a press and the timer can queue an end. The first clears onScreen, so the other does
  // nothing.
  if (id != current_.id || !current_.onScreen) return;
  current_.onScreen = false;
  const AdInfo info = current_.info;
  const RewardOrder order = settings_.rewardOrder;
  // The reward comes once before hidden, twice before it, or once some time after it, by the order
  // set. showing_ is still set during the early rewards, so a show from their handler is refused.
  if (rewarded && order != RewardOrder::afterHide) raiseReward(info);
  if (rewarded && order == RewardOrder::twice) raiseReward(info);
  // Cleared before hidden is raised, so that its handler can show the next ad.
  showing_ = false;
  overlay_.hideAd();
  record("hidden", describe(info));
  events(info.format).hidden.raise(info.adUnitId, info);
  if (rewarded && order == RewardOrder::afterHide)
    queue().after(settings_.lateRewardSeconds, [this, info] { raiseReward(info); });
}

void AdMediation::raiseReward(const AdInfo& info) {
  const AdReward reward = settings_.reward;
  AnalyticsLog::Record fields = describe(info);
  fields["label"] = reward.label;
  fields["amount"] = reward.amount;
  record("reward_received", fields);
  events(info.format).rewardReceived.raise(info.adUnitId, reward, info);
}

void AdMediation::lateFrame() {
  if (!current_.onScreen) return;
  // Unscaled time keeps the countdown going while the game's time scale is 0.
  const double now = engine_.time().unscaledTime;
  overlay_.updateAd(std::max(0.0, current_.endsAt - now), now >= current_.closableAt);
}

// ---- banner

void AdMediation::createBanner(const std::string& adUnitId, BannerPosition position) {
  record("create_banner",
         {{"ad_unit", adUnitId},
          {"position", position == BannerPosition::bottomCentre ? "bottom_centre" : "top_centre"}});
  if (adUnitId.empty()) {
    Log::warning("Ad mediation: banner without an ad unit identifier");
    return;
  }
  Banner& banner = banners_[adUnitId];
  // A second create is ignored and the first position stays.
  if (banner.state.created) return;
  banner.state.created = true;
  banner.state.position = position;
  if (!initialized_) {
    banner.held = true;
    return;
  }
  startBannerLoad(adUnitId);
}

void AdMediation::startBannerLoad(const std::string& adUnitId) {
  Draw draw = drawLoad();
  const double seconds = draw.seconds;
  queue().after(seconds,
                [this, adUnitId, draw = std::move(draw)] { finishBannerLoad(adUnitId, draw); });
}

void AdMediation::finishBannerLoad(const std::string& adUnitId, Draw draw) {
  Banner& banner = banners_[adUnitId];
  if (!draw.error && !engine_.system<AppServices>().internetReachable())
    draw.error = AdError{AdError::networkError, "The internet is not reachable"};
  if (draw.error) {
    record("load_failed", {{"format", "banner"},
                           {"ad_unit", adUnitId},
                           {"code", draw.error->code},
                           {"message", draw.error->message}});
    banner_.loadFailed.raise(adUnitId, *draw.error);
    // Unlike full-screen ads, a banner retries by itself until a load succeeds, visible or not.
    queue().after(settings_.bannerRetrySeconds, [this, adUnitId] { startBannerLoad(adUnitId); });
    return;
  }
  banner.state.loaded = true;
  banner.paid = false;
  banner.network = draw.network;
  const AdInfo info{adUnitId, AdFormat::banner, draw.network, "", settings_.bannerRevenue};
  record("loaded", describe(info));
  banner_.loaded.raise(adUnitId, info);
  // Looked up again because the loaded handler may have shown or hidden the banner. If it called
  // showBanner, the payment is already made and paid stops a second one.
  if (banners_[adUnitId].state.visible) {
    payBanner(adUnitId);
    drawBanner(adUnitId);
  }
}

void AdMediation::showBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end() || !it->second.state.created) {
    Log::warning("Ad mediation: show of a banner that was not created");
    return;
  }
  Banner& banner = it->second;
  if (banner.state.visible) return;
  banner.state.visible = true;
  record("show_banner", {{"ad_unit", adUnitId}});
  // Before the load ends only the wish to be visible is kept, and finishBannerLoad pays and draws
  // then.
  if (banner.state.loaded) {
    payBanner(adUnitId);
    drawBanner(adUnitId);
  }
}

void AdMediation::hideBanner(const std::string& adUnitId) {
  auto it = banners_.find(adUnitId);
  if (it == banners_.end() || !it->second.state.visible) return;
  // The banner stays loaded and paid, so showing it again draws it without a new load or payment.
  it->second.state.visible = false;
  record("hide_banner", {{"ad_unit", adUnitId}});
  overlay_.hideBanner();
}

void AdMediation::drawBanner(const std::string& adUnitId) {
  overlay_.showBanner(banners_[adUnitId].network);
}

void AdMediation::payBanner(const std::string& adUnitId) {
  Banner& banner = banners_[adUnitId];
  if (banner.paid) return;
  // Set now rather than in the queued step, so hiding and showing again before that runs does not
  // pay twice.
  banner.paid = true;
  const AdInfo info{adUnitId, AdFormat::banner, banner.network, "", settings_.bannerRevenue};
  queue().after(0, [this, info] {
    AnalyticsLog::Record paid = describe(info);
    paid["revenue"] = info.revenue;
    paid["currency"] = "USD";
    record("revenue_paid", paid);
    banner_.revenuePaid.raise(info.adUnitId, info);
  });
}

BannerState AdMediation::bannerState(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  // An unknown banner gives a default state instead of adding an entry to the map.
  return it == banners_.end() ? BannerState{} : it->second.state;
}

// ---- tools

void AdMediation::showMediationDebugger() {
  record("show_mediation_debugger", AnalyticsLog::Record::object());
  debuggerShown_ = true;
  Log::info("Ad mediation: mediation debugger shown");
}

void AdMediation::showConsentFlow(std::function<void(const ConsentFlowResult&)> done) {
  record("show_consent_flow", AnalyticsLog::Record::object());
  // A call during a running flow gets its own error answer and leaves the first flow undisturbed.
  if (consentFlowShowing_) {
    queue().after(0, [done] {
      if (done) done({false, {AdError::alreadyShowing, "The consent flow is already showing"}});
    });
    return;
  }
  consentFlowShowing_ = true;
  queue().after(settings_.consentFlowSeconds, [this, done] {
    // Cleared before done is called, so done may start the flow again.
    consentFlowShowing_ = false;
    ConsentFlowResult result;
    // The configured error is read when the flow ends, so it can still be changed while the flow
    // is showing.
    if (settings_.consentFlowError) result = {false, *settings_.consentFlowError};
    record("consent_flow_completed",
           {{"completed", result.completed}, {"code", result.error.code}});
    if (done) done(result);
  });
}

}  // namespace engine
