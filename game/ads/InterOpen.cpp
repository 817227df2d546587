/*
 * Runs two routines in a row after a return to the foreground: CheckTimeForInterOpen decides
 * whether the return counts, and ShowDelayScreen raises the loader, waits and shows the
 * interstitial if its conditions hold. The SDK's interstitial-closed and rewarded-displayed events
 * start the short routines that clear the return flags and set the interstitial timer back. The
 * flags and lastInterstitialShowTime are static, so MediationAdProvider writes them without an
 * instance.
 */
#include "game/ads/InterOpen.h"

#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdRemoteSettings.h"
#include "game/ads/IntertitialTimer.h"
#include "game/ads/MediationAdProvider.h"

namespace {

// A resume is looked at this long after it is reported, so the return flags of this game's own
// ad are still set when it comes from closing that ad.
constexpr float kResumeLook = 0.1f;
// The return flags stay set this long after the ad's close (interstitial) or display (rewarded).
constexpr float kReturnFlagHold = 2.5f;
// The interstitial timer is set back this long after an app-open interstitial closed.
constexpr float kTimerAfterInterOpen = 1;

engine::AdMediation& Sdk() {
  return engine::Engine::current().system<engine::AdMediation>();
}

}  // namespace

float InterOpen::Now() {
  return static_cast<float>(engine::Engine::current().time().unscaledTime);
}

const std::string& InterOpen::InterOpenAdUnit() {
  return MediationAdProvider::InterstitialAdUnit();
}

void InterOpen::OnAwake() {
  gameObject().dontDestroyOnLoad();
}

void InterOpen::onEnable() {
  const engine::Ref<InterOpen> self(this);
  // An SDK that is already up is noted at once; waiting for its event could leave sdkInitialized
  // false, which blocks the interstitial in ShowDelayScreen.
  if (Sdk().isInitialized()) {
    sdkInitialized = true;
  } else {
    initializedHandler_ =
        Sdk().initializedEvent().add([self](const engine::SdkConfiguration& configuration) {
          if (self) self->OnSdkInitialized(configuration);
        });
  }
  closedHandler_ = Sdk()
                       .events(engine::AdFormat::interstitial)
                       .hidden.add([self](const std::string& unit, const engine::AdInfo& info) {
                         if (self) self->OnInterstitialDisplayed(unit, info);
                       });
  rewardedHandler_ =
      Sdk()
          .events(engine::AdFormat::rewarded)
          .displayed.add([self](const std::string& unit, const engine::AdInfo& info) {
            if (self) self->OnRewardedDisplayed(unit, info);
          });
}

void InterOpen::onDisable() {
  Sdk().initializedEvent().remove(initializedHandler_);
  Sdk().events(engine::AdFormat::interstitial).hidden.remove(closedHandler_);
  Sdk().events(engine::AdFormat::rewarded).displayed.remove(rewardedHandler_);
}

void InterOpen::OnSdkInitialized(const engine::SdkConfiguration&) {
  Sdk().load(engine::AdFormat::interstitial, InterOpenAdUnit());
  sdkInitialized = true;
}

void InterOpen::onAppPause(bool paused) {
  if (!paused) startRoutine(CheckTimeForInterOpen());
}

void InterOpen::ShowSplashLoader() {
  if (_canvas) _canvas->setActive(true);
  if (const engine::Ref<AdManager> ads = AdManager::Instance()) ads->HideBanner();
}

void InterOpen::HideSplashLoader() {
  if (_canvas) _canvas->setActive(false);
  const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance();
  if (provider && provider->IsInitialized()) provider->ShowBanner();
}

engine::Routine InterOpen::CheckTimeForInterOpen() {
  co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{kResumeLook};
  const int cooldown = AdRemote::InterOpenCooldown.Read();
  const float elapsed = Now() - lastInterOpenShownTime;
  // The comparison is strict: with a cooldown of 90, 90 s are refused and 91 s pass. The last time
  // starts at 0, so no return gets through until the clock itself has passed the cooldown.
  if (!isReturnedFromInter && !isReturnedFromRewarded && elapsed > static_cast<float>(cooldown)) {
    startRoutine(ShowDelayScreen());
    co_return;
  }
  engine::Log::info("Load Inter not ready " + std::to_string(cooldown) + " + " +
                    std::to_string(elapsed));
  Sdk().load(engine::AdFormat::interstitial, InterOpenAdUnit());
  // A refused return uses the flags up, so the next one is judged by the cooldown alone unless
  // another ad sets them again.
  isReturnedFromInter = false;
  isReturnedFromRewarded = false;
}

engine::Routine InterOpen::ShowDelayScreen() {
  ShowSplashLoader();
  // Written before the wait, so a second return while the loader is up measures its cooldown from
  // here and does not start another loader.
  lastInterOpenShownTime = Now();
  co_await engine::WaitForSeconds{static_cast<float>(AdRemote::InterOpenDelay.Read())};
  // Read after the wait, so an ad that finished loading behind the loader still counts.
  const bool switchedOn = AdRemote::InterOpenAppResume.Read() == 1;
  const bool ready = Sdk().isReady(engine::AdFormat::interstitial, InterOpenAdUnit());
  const bool rested = Now() - lastInterstitialShowTime >=
                      static_cast<float>(AdRemote::InterOpenCooldownInters.Read());
  if (switchedOn && ready && rested && sdkInitialized) {
    // Lets the close event, which result-screen interstitials share, tell that this one was an
    // app-open ad.
    interOpenShowed = true;
    isReturnedFromInter = true;
    lastInterOpenShownTime = Now();
    if (const engine::Ref<IntertitialTimer> timer = IntertitialTimer::Instance())
      timer->isShowIntertitial = false;
    // This show bypasses the provider's ShowAd, so the count made there is added here.
    if (const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance())
      ++provider->counts.interstitials;
    Sdk().show(engine::AdFormat::interstitial, InterOpenAdUnit(), "");
  }
  HideSplashLoader();
}

void InterOpen::OnInterstitialDisplayed(const std::string&, const engine::AdInfo&) {
  if (interOpenShowed) {
    // The cooldown starts over at the close, so time spent on the ad does not count towards it.
    lastInterOpenShownTime = Now();
    startRoutine(AfterInterOpenShowedSetInterTimer());
  }
  interOpenShowed = false;
  startRoutine(ResetInterDisplayed());
}

void InterOpen::OnRewardedDisplayed(const std::string&, const engine::AdInfo&) {
  startRoutine(ResetRewardedDisplayed());
}

// IntertitialTimer sets its count to 0 on the same close event. The wait lets that happen first;
// in the other order the 0 would overwrite the count set here.
engine::Routine InterOpen::AfterInterOpenShowedSetInterTimer() {
  co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{kTimerAfterInterOpen};
  if (const engine::Ref<IntertitialTimer> timer = IntertitialTimer::Instance())
    timer->AfterInterOpenShowed();
}

// A resume check looks after about 0.1 s and the flag falls after about 2.5 s, so the return from
// a closed ad still finds it set.
engine::Routine InterOpen::ResetInterDisplayed() {
  co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{kReturnFlagHold};
  isReturnedFromInter = false;
}

engine::Routine InterOpen::ResetRewardedDisplayed() {
  co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{kReturnFlagHold};
  isReturnedFromRewarded = false;
}
