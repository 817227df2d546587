/*
 * Connects the game's ad requests to the mediation SDK and turns the SDK's events into retries,
 * counts, analytics and payouts. OnAwake fills the unit ids, registers the callbacks and asks for
 * the first ads; the initialized event asks for them again. A request for an interstitial or a
 * video passes IsAdReady on its way to ShowAd, and the outcome arrives later in the callbacks. A
 * video pays in ReceivedRewardEvent, through AdManager, and not when it is shown or closed. Failed
 * loads and shows of interstitials and videos go to RetryLater, which waits and loads again.
 */
#include "game/ads/MediationAdProvider.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AnalyticsSuite.h"
#include "engine/services/Attribution.h"
#include "engine/services/Configuration.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"
#include "engine/services/SocialSdk.h"
#include "game/ads/AdGameLink.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdRemoteSettings.h"
#include "game/ads/InterOpen.h"
#include "game/ads/IntertitialTimer.h"
#include "game/ads/PrivacyLinks.h"
#include "game/ads/RewardedRequests.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionToken.h"
#include "game/core/StoredKeys.h"

namespace {

using engine::AdFormat;
using engine::Log;

engine::AdMediation& Sdk() {
  return engine::Engine::current().system<engine::AdMediation>();
}

void Track(const std::string& token) {
  engine::Engine::current().system<engine::Attribution>().trackEvent(token);
}

// The configuration value of a unit identifier, read once for the static fields.
void ReadUnit(std::string& unit, std::string_view key) {
  if (unit.empty()) unit = engine::Engine::current().system<engine::Configuration>().get(key);
}

}  // namespace

// Unscaled time runs on while the time scale is 0, so the cooldowns measured with it pass during a
// pause, unlike the count of IntertitialTimer.
float MediationAdProvider::Now() {
  return static_cast<float>(engine::Engine::current().time().unscaledTime);
}

void MediationAdProvider::OnAwake() {
  gameObject().dontDestroyOnLoad();
  // The unit ids must be in place before MediationInitialize, because the loads use them and
  // KindOf compares against them.
  ReadUnit(interstitialAdUnitiOS, "interstitial_ad_unit_ios");
  ReadUnit(interstitialAdUnitAndroid, "interstitial_ad_unit_android");
  ReadUnit(rewardedAdUnitiOS, "rewarded_ad_unit_ios");
  ReadUnit(rewardedAdUnitAndroid, "rewarded_ad_unit_android");
  ReadUnit(bannerAdUnitiOS, "banner_ad_unit_ios");
  ReadUnit(bannerAdUnitAndroid, "banner_ad_unit_android");
  for (const auto& [network, link] : kPrivacyLinks) _privacyLinks.emplace_back(network, link);

  Sdk().initializedEvent().add([provider = engine::Ref<MediationAdProvider>(this)](
                                   const engine::SdkConfiguration& configuration) {
    if (provider) provider->OnMediationInitialized(configuration);
  });
  MediationInitialize();
}

// Callbacks are registered before the first loads, so a load that answers at once still reaches
// OnAdLoaded or OnAdLoadFail. The setters are handed the values their fields already hold.
void MediationAdProvider::MediationInitialize() {
  SetBannerAdUnit(bannerAdUnitiOS, bannerAdUnitAndroid);
  SetInterstitialAdUnit(interstitialAdUnitiOS, interstitialAdUnitAndroid);
  SetRewardedAdUnit(rewardedAdUnitiOS, rewardedAdUnitAndroid);
  Initialize();
  LoadAds(VornAdTypeFlag::All);
}

// Must run once for an instance: the handler ids are not kept, and a second call would register
// everything twice, so that one video on screen would add two to counts.shown.
void MediationAdProvider::Initialize() {
  const engine::Ref<MediationAdProvider> self(this);
  // Wraps a member function in a callable that takes whatever arguments its event passes, so one
  // wrapper serves events with different parameters. The reference is tested at each event, before
  // the call.
  auto on = [self](auto handler) {
    return [self, handler](const auto&... args) {
      if (self) (self.get()->*handler)(args...);
    };
  };
  for (AdFormat format : {AdFormat::interstitial, AdFormat::rewarded, AdFormat::banner}) {
    engine::AdMediation::Events& events = Sdk().events(format);
    events.loaded.add(on(&MediationAdProvider::OnAdLoaded));
    events.loadFailed.add(on(&MediationAdProvider::OnAdLoadFail));
    // The banner's expansion is its display; the stand-in reports it as its revenue.
    (format == AdFormat::banner ? events.revenuePaid : events.displayed)
        .add(on(&MediationAdProvider::OnAdDisplayed));
  }
  for (AdFormat format : {AdFormat::interstitial, AdFormat::rewarded})
    Sdk().events(format).displayFailed.add(on(&MediationAdProvider::OnAdDisplayFailed));
  Sdk()
      .events(AdFormat::interstitial)
      .hidden.add(on(&MediationAdProvider::OnAdHiddenInterstitialEvent));
  // Clicks, closes and rewards are subscribed for the rewarded format alone, which is why their
  // handlers do not check the unit id.
  engine::AdMediation::Events& rewarded = Sdk().events(AdFormat::rewarded);
  rewarded.clicked.add(on(&MediationAdProvider::OnAdClickedEvent));
  rewarded.hidden.add(on(&MediationAdProvider::OnAdHiddenEvent));
  rewarded.rewardReceived.add(on(&MediationAdProvider::ReceivedRewardEvent));
}

void MediationAdProvider::OnMediationInitialized(const engine::SdkConfiguration& configuration) {
  engine::Engine& e = engine();
  e.system<engine::SocialSdk>();
  // The loads in MediationInitialize did not wait for the SDK, so every unit is asked for again
  // now that it is up.
  LoadAds(VornAdTypeFlag::All);
  Log::info(std::string("===>Consent dialog state: ") +
            engine::toString(configuration.consentDialogState));
  e.system<engine::DesignEvents>().initialize();
  Log::info("===>Design events initialized");
  e.system<engine::ProductEvents>().initialize();
  Log::info("===>Custom events initialized");
}

// ---- the four primitives

void MediationAdProvider::LoadAds(VornAdTypeFlag adsToLoad) {
  // A kind that is neither All nor one of the three below, such as CrossPromo, loads nothing.
  const bool all = adsToLoad == VornAdTypeFlag::All;
  if (all || adsToLoad == VornAdTypeFlag::Interstitial)
    Sdk().load(AdFormat::interstitial, InterstitialAdUnit());
  if (all || adsToLoad == VornAdTypeFlag::Rewarded)
    Sdk().load(AdFormat::rewarded, rewardedAdUnit());
  if (all || adsToLoad == VornAdTypeFlag::Banner)
    Sdk().createBanner(bannerAdUnit(), engine::BannerPosition::bottomCentre);
}

void MediationAdProvider::ShowAd(VornAdTypeFlag adType, const std::string& placement,
                                 std::optional<int>, const std::map<std::string, std::string>&) {
  switch (adType) {
    case VornAdTypeFlag::Interstitial:
      ++counts.interstitials;
      Sdk().show(AdFormat::interstitial, InterstitialAdUnit(), placement);
      // Tells InterOpen that the coming return to the foreground is caused by this ad, so it
      // raises no loader for it.
      InterOpen::isReturnedFromInter = true;
      break;
    case VornAdTypeFlag::Rewarded:
      Sdk().show(AdFormat::rewarded, rewardedAdUnit(), placement);
      InterOpen::isReturnedFromRewarded = true;
      break;
    case VornAdTypeFlag::Banner:
      Sdk().showBanner(bannerAdUnit());
      break;
    default:
      break;
  }
}

void MediationAdProvider::HideAd(VornAdTypeFlag adType, const std::string&, std::optional<int>,
                                 const std::map<std::string, std::string>&) {
  if (adType == VornAdTypeFlag::Banner) Sdk().hideBanner(bannerAdUnit());
}

// The banner is called ready without asking the SDK, while All names no single ad and gives false.
bool MediationAdProvider::IsAdReady(VornAdTypeFlag adType) const {
  switch (adType) {
    case VornAdTypeFlag::Banner:
    case VornAdTypeFlag::CrossPromo:
      return true;
    case VornAdTypeFlag::Interstitial:
      return Sdk().isReady(AdFormat::interstitial, InterstitialAdUnit());
    case VornAdTypeFlag::Rewarded:
      return Sdk().isReady(AdFormat::rewarded, rewardedAdUnit());
    case VornAdTypeFlag::All:
      break;
  }
  return false;
}

// ---- requests

bool MediationAdProvider::ShowRewarded(const std::string& placement) {
  // Counted before the check, so requested grows with every call; a call that finds no video adds
  // one to failed as well.
  ++counts.requested;
  if (!IsAdReady(VornAdTypeFlag::Rewarded)) {
    Log::info("Ad not ready");
    ++counts.failed;
    // The refused request also enters the retry schedule, so that a video may be there when the
    // player tries again.
    RetryLater(VornAdTypeFlag::Rewarded);
    if (const auto& notify = AdGameLink::Get().notify) notify("Please Try Again");
    return false;
  }
  Log::info("Ad is ready");
  ShowAd(VornAdTypeFlag::Rewarded, placement);
  // The interstitial cooldown starts here and again when the reward arrives. With the default of
  // 30, a video shown at 100 s and rewarded at 130 s holds result-screen interstitials back until
  // after 160 s.
  lastRVTime = Now();
  return true;
}

void MediationAdProvider::ShowInterstitial() {
  const engine::Ref<IntertitialTimer> timer = IntertitialTimer::Instance();
  // A missing timer counts as a closed period, and a closed period ends the request without a
  // load.
  const bool allowed = timer && timer->isShowIntertitial;
  Log::info(std::string("SHOW INTERSTITIAL CALLED isShowInterstitial=") +
            (allowed ? "True" : "False"));
  if (!allowed) return;
  // A level equal to the minimum passes: with a minimum of 5, index 4 is turned away and 5 goes
  // on. With nothing stored the level counts as 0.
  if (engine::Prefs::getInt(StoredKeys::LevelManager, 0) < AdRemote::InterMinLevel.Read()) return;
  if (IsAdReady(VornAdTypeFlag::Interstitial) &&
      Now() - lastRVTime > static_cast<float>(AdRemote::InterCooldownRV.Read())) {
    Log::info("Ad is ready");
    ShowAd(VornAdTypeFlag::Interstitial, "");
    timer->isShowIntertitial = false;
    return;
  }
  Log::info("Ad not ready");
  // Also reached when an ad is ready but the cooldown after a video still runs, so the log line
  // above does not prove that none was loaded.
  LoadAds(VornAdTypeFlag::Interstitial);
}

void MediationAdProvider::ShowBanner() {
  Log::info("Ad is ready");
  ShowAd(VornAdTypeFlag::Banner, "");
}

void MediationAdProvider::HideBanner() {
  HideAd(VornAdTypeFlag::Banner);
}

void MediationAdProvider::ShowCrossPromo() {
  ShowAd(VornAdTypeFlag::CrossPromo, "");
}

void MediationAdProvider::SetInterstitialAdUnit(const std::string& iosAdUnit,
                                                const std::string& androidAdUnit) {
  interstitialAdUnitiOS = iosAdUnit;
  interstitialAdUnitAndroid = androidAdUnit;
}

void MediationAdProvider::SetRewardedAdUnit(const std::string& iosAdUnit,
                                            const std::string& androidAdUnit) {
  rewardedAdUnitiOS = iosAdUnit;
  rewardedAdUnitAndroid = androidAdUnit;
}

void MediationAdProvider::SetBannerAdUnit(const std::string& iosAdUnit,
                                          const std::string& androidAdUnit) {
  bannerAdUnitiOS = iosAdUnit;
  bannerAdUnitAndroid = androidAdUnit;
}

void MediationAdProvider::SetCrossPromo(const std::string& iosAdUnit,
                                        const std::string& androidAdUnit, float xDegrees,
                                        float yDegrees, float wDegrees, float hDegrees,
                                        float rDegrees) {
  crossPromoAdUnitiOS = iosAdUnit;
  crossPromoAdUnitAndroid = androidAdUnit;
  crossPromoXDegrees = xDegrees;
  crossPromoYDegrees = yDegrees;
  crossPromoWDegrees = wDegrees;
  crossPromoHDegrees = hDegrees;
  crossPromoRDegrees = rDegrees;
}

bool MediationAdProvider::IsInitialized() const {
  return Sdk().isInitialized();
}

std::vector<std::string> MediationAdProvider::GetPrivacyLinks() const {
  std::vector<std::string> links;
  for (const auto& [network, link] : _privacyLinks) links.push_back(link);
  return links;
}

void MediationAdProvider::OpenMediationDebugger() {
  Sdk().showMediationDebugger();
}

// ---- retries

const RetrySchedule& MediationAdProvider::retries(VornAdTypeFlag kind) const {
  // Any kind but Interstitial gets the video's schedule, here and in RetryLater, so a banner must
  // not be passed.
  return kind == VornAdTypeFlag::Interstitial ? interstitialRetry_ : rewardedRetry_;
}

void MediationAdProvider::RetryLater(VornAdTypeFlag kind) {
  RetrySchedule& schedule =
      kind == VornAdTypeFlag::Interstitial ? interstitialRetry_ : rewardedRetry_;
  // An empty answer from the schedule starts no routine. The log drops the fraction, so a wait of
  // 2.5 s is printed as 2.
  if (const std::optional<double> wait = schedule.Schedule()) {
    Log::info(std::string("===>") +
              (kind == VornAdTypeFlag::Interstitial ? "Interstitial" : "RewardVideo") +
              " load again in " + std::to_string(static_cast<int>(*wait)) + " s");
    startRoutine(Retry(kind, *wait));
  }
}

// Waits in real seconds, so a retry also comes due at a time scale of 0. Fired is called before
// the load goes out, so a failure reported at once reaches the schedule after this wait has been
// closed.
engine::Routine MediationAdProvider::Retry(VornAdTypeFlag kind, double seconds) {
  co_await engine::WaitForRealSeconds{static_cast<float>(seconds)};
  (kind == VornAdTypeFlag::Interstitial ? interstitialRetry_ : rewardedRetry_).Fired();
  LoadAds(kind);
}

// ---- callbacks

std::optional<VornAdTypeFlag> MediationAdProvider::KindOf(const std::string& adUnitId) const {
  // An empty id is turned away first, because it would equal a unit field that is itself empty and
  // be taken for that kind.
  if (adUnitId.empty()) return std::nullopt;
  if (adUnitId == InterstitialAdUnit()) return VornAdTypeFlag::Interstitial;
  if (adUnitId == rewardedAdUnit()) return VornAdTypeFlag::Rewarded;
  if (adUnitId == bannerAdUnit()) return VornAdTypeFlag::Banner;
  return std::nullopt;
}

// Once shownVideo is set, its placement wins over the requested one, so a later request that
// changes ads->placement does not relabel the click or the close. Without a shown video the
// requested placement is used, and without AdManager an empty text.
std::string MediationAdProvider::VideoPlacement() const {
  const engine::Ref<AdManager> ads = AdManager::Instance();
  if (!ads) return {};
  return ads->shownVideo ? ads->shownVideo->placement : ads->placement;
}

void MediationAdProvider::OnAdLoaded(const std::string& adUnitId, const engine::AdInfo&) {
  const auto kind = KindOf(adUnitId);
  if (kind == VornAdTypeFlag::Interstitial) interstitialRetry_.Succeeded();
  // An interstitial has nothing left to do once its schedule is cleared; the log and the
  // attribution token belong to the video.
  if (kind != VornAdTypeFlag::Rewarded) return;
  rewardedRetry_.Succeeded();
  const engine::Ref<AdManager> ads = AdManager::Instance();
  Log::info("===>RewardVideoLoad: placement=" + (ads ? ads->placement : std::string()));
  Track(AttributionToken::RewardVideoLoad());
}

void MediationAdProvider::OnAdLoadFail(const std::string& adUnitId, const engine::AdError& error) {
  // A failed banner or an unknown unit matches neither branch and is not retried.
  const auto kind = KindOf(adUnitId);
  if (kind == VornAdTypeFlag::Interstitial) {
    Log::info("===>InterstitialLoadFail: code " + std::to_string(error.code));
    RetryLater(VornAdTypeFlag::Interstitial);
  } else if (kind == VornAdTypeFlag::Rewarded) {
    Log::info("===>RewardVideoLoadFail");
    RetryLater(VornAdTypeFlag::Rewarded);
    Track(AttributionToken::RewardVideoLoadFail());
  }
}

void MediationAdProvider::OnAdDisplayed(const std::string& adUnitId, const engine::AdInfo& info) {
  const auto kind = KindOf(adUnitId);
  if (!kind) return;
  // Written for the banner too, so its event also postpones the app-open interstitial: with the
  // default of 30, one at 200 s holds it off until 230 s.
  InterOpen::lastInterstitialShowTime = Now();
  if (kind == VornAdTypeFlag::Interstitial) {
    // Asks for the next interstitial while this one is still on screen.
    LoadAds(VornAdTypeFlag::Interstitial);
    const engine::Ref<AdManager> ads = AdManager::Instance();
    const std::string placement = ads ? ads->placement : std::string();
    AnalyticsManager::FireInterstitialShow(placement, info.networkName);
    Log::info("===>Interstitial: placement=" + placement);
    Log::info("===>Interstitial: NetworkName=" + info.networkName);
  } else if (kind == VornAdTypeFlag::Rewarded) {
    ++counts.shown;
    const std::string placement = VideoPlacement();
    Log::info("===>Rewarded: placement=" + placement);
    Log::info("===>Rewarded: NetworkName=" + info.networkName);
    AnalyticsManager::FireRewardVideoShow(placement, info.networkName);
    engine().system<engine::AnalyticsSuite>().rewardedStart(placement, info.networkName);
    if (const engine::Ref<AdManager> ads = AdManager::Instance()) ads->RVStart();
    engine().system<engine::ProductEvents>().adEvent("Rewarded", "InGame", placement,
                                                     info.networkName);
    // The next video is requested during this one, so a request soon after the close may already
    // find it ready.
    LoadAds(VornAdTypeFlag::Rewarded);
    Track(AttributionToken::RewardVideoStart());
    Track(AttributionToken::RewardVideoShow());
  }
}

void MediationAdProvider::OnAdDisplayFailed(const std::string& adUnitId,
                                            const engine::AdError& error, const engine::AdInfo&) {
  const auto kind = KindOf(adUnitId);
  if (kind == VornAdTypeFlag::Interstitial) {
    Log::info("===>InterstitialShowFail: code " + std::to_string(error.code));
    RetryLater(VornAdTypeFlag::Interstitial);
  } else if (kind == VornAdTypeFlag::Rewarded) {
    ++counts.failed;
    // Logged before shownVideo is cleared, because VideoPlacement reads it.
    Log::info("===>RewardVideoShowFail: placement=" + VideoPlacement());
    // The video never showed: nothing of it can pay.
    if (const engine::Ref<AdManager> ads = AdManager::Instance()) ads->shownVideo.reset();
    RetryLater(VornAdTypeFlag::Rewarded);
    Track(AttributionToken::RewardVideoShowFail());
  }
}

void MediationAdProvider::OnAdClickedEvent(const std::string&, const engine::AdInfo& info) {
  const std::string placement = VideoPlacement();
  Log::info("===>RewardVideoClick: placement=" + placement);
  AnalyticsManager::FireRewardVideoClick(placement, info.networkName);
  Track(AttributionToken::RewardVideoClick());
}

void MediationAdProvider::ReceivedRewardEvent(const std::string&, const engine::AdReward&,
                                              const engine::AdInfo& info) {
  const engine::Ref<AdManager> ads = AdManager::Instance();
  // Taking the reward also marks the video paid, so a repeated event, or one after a failed show,
  // gets nothing and ends at the check below.
  const std::optional<AdManager::ShownVideo> video =
      ads ? ads->TakeReward() : std::optional<AdManager::ShownVideo>();
  if (!video) {
    Log::warning("===>ReceivedRewardEvent: placement=" + VideoPlacement() +
                 " ignored, the video shown has paid already or never showed");
    return;
  }
  Log::info("===>ReceivedRewardEvent: placement=" + video->placement);
  AnalyticsManager::FireRewardVideoCollect(video->placement, info.networkName);
  if (video->placement == kClaimAnimalPlacement)
    if (const auto& claimPaid = AdGameLink::Get().claimPaid) claimPaid();
  // ads is not null here, since a video can only have come from it. Only a payout that succeeds is
  // counted; the collect event, the claim hook, the cooldown and the attribution token do not
  // depend on the result. The video stays marked paid even when Pay returns false.
  if (ads->Pay(video->kind)) {
    ++counts.paid;
    counts.paidPlacements.push_back(video->placement);
  }
  lastRVTime = Now();
  Track(AttributionToken::RewardVideoCollect());
}

// Closing pays nothing here: the payout waits for the reward event, whichever of the two comes
// first.
void MediationAdProvider::OnAdHiddenEvent(const std::string&, const engine::AdInfo&) {
  Log::info("===>RewardVideoEnd: placement=" + VideoPlacement());
  if (const engine::Ref<AdManager> ads = AdManager::Instance()) ads->RVComplete();
  Track(AttributionToken::RewardVideoEnd());
}

void MediationAdProvider::OnAdHiddenInterstitialEvent(const std::string&, const engine::AdInfo&) {
  // Asks again at the close, in addition to the request made at display. InterOpen and
  // IntertitialTimer listen to the same event to restart their own clocks.
  LoadAds(VornAdTypeFlag::Interstitial);
  // No attribution role belongs to an interstitial's end; nothing is sent for it.
  Log::info("===>InterstitialEnd");
}
