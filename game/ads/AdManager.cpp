/*
 * Shows ads through the MediationAdProvider and pays out rewarded videos through AdGameLink.
 * SetRVEnum turns a request index into a kind and placement and shows the video; shownVideo
 * remembers the one the provider accepted, so TakeReward can hand it out once and Report can name
 * it. Payouts, level number and event text come from callbacks that may be empty, and the provider
 * is looked up again on each use, so a missing one is handled where it is needed.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdMediation.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"
#include "game/ads/AdGameLink.h"
#include "game/ads/MediationAdProvider.h"
#include "game/ads/RewardedRequests.h"
#include "game/core/StoredKeys.h"

namespace {

// The banner is asked for again this often (game seconds), so a hidden banner is back soon.
constexpr float kBannerRefresh = 4;

std::string Name(RVtype kind) {
  return std::string(kRVtypeNames.Name(kind));
}

}  // namespace

void AdManager::start() {
  startRoutine(ShowBanner(false));
}

void AdManager::SetRVEnum(int index) {
  if (const RewardedRequest* request = FindRewardedRequest(index)) {
    _RVtype = request->kind;
    placement = request->placement;
  } else {
    engine::Log::warning("===>SetRVEnum: no request " + std::to_string(index) +
                         "; the video keeps kind " + Name(_RVtype) + " and placement " + placement);
  }
  ShowRewarded();
}

void AdManager::ShowRewarded() {
  const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance();
  if (!provider) {
    engine::Log::warning("===>ShowRewarded: there is no ad provider");
    return;
  }
  // Recorded only if the provider answers true; otherwise the earlier record stays, and Report
  // still names it.
  if (provider->ShowRewarded(placement)) shownVideo = ShownVideo{_RVtype, placement, false};
}

void AdManager::ClaimRewards() {
  // Pays the kind set by the last known request; a failure is only logged, by Pay.
  Pay(_RVtype);
}

bool AdManager::Pay(RVtype kind) {
  const auto& payouts = AdGameLink::Get().payouts;
  const auto payout = payouts.find(kind);
  // An entry can exist yet hold an empty function, and calling that would throw.
  if (payout == payouts.end() || !payout->second) {
    engine::Log::warning("===>ClaimRewards: the reward " + Name(kind) + " is not available");
    return false;
  }
  engine::Log::info("===>ClaimRewards: " + Name(kind));
  if (!payout->second()) {
    engine::Log::warning("===>ClaimRewards: the reward " + Name(kind) + " could not be paid");
    return false;
  }
  return true;
}

std::optional<AdManager::ShownVideo> AdManager::TakeReward() {
  if (!shownVideo || shownVideo->paid) return std::nullopt;
  // Marked before it is returned, so a second call for the same video gets nothing until
  // ShowRewarded records another.
  shownVideo->paid = true;
  return shownVideo;
}

void AdManager::Report(const std::string& name) {
  const std::string sequence = engine::Prefs::getString(StoredKeys::SequenceNumber, "1");
  const AdGameLink& link = AdGameLink::Get();
  const auto& levelCounter = link.levelCounter;
  // Without the callback the stored counter stands in, or 1 if none is stored.
  const std::string level = std::to_string(
      levelCounter ? levelCounter() : engine::Prefs::getInt(StoredKeys::LevelCounter, 1));
  // The video on screen, or closed last, is the one reported.
  const std::string& video = shownVideo ? shownVideo->placement : placement;
  // Sequence 2 and level 7 turn RV_Start for a placement p into RV_Start:p:LevelSquence_2:7.
  engine().system<engine::DesignEvents>().designEvent(name + ":" + video + ":LevelSquence_" +
                                                      sequence + ":" + level);
  // The design event is already sent; only the product event needs this callback.
  if (!link.eventValues) {
    engine::Log::warning("===>" + name + ": no level flow to write the event's values");
    return;
  }
  engine().system<engine::ProductEvents>().customEvent(
      name, link.eventValues({{"Type", video}, {"LevelSquence", sequence + ":" + level}}));
}

void AdManager::RVStart() {
  Report("RV_Start");
}

void AdManager::RVComplete() {
  Report("RV_Complete");
}

void AdManager::ShowInterstitial() {
  if (const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance())
    provider->ShowInterstitial();
}

engine::Routine AdManager::ShowBanner(bool) {
  for (;;) {
    // Looked up each round, so a provider that appears or finishes initializing later gets its
    // banner within about four game seconds.
    const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance();
    if (provider && provider->IsInitialized()) provider->ShowBanner();
    co_await engine::WaitForSeconds{kBannerRefresh};
  }
}

// Does not stop the ShowBanner routine, whose next round asks for the banner again.
void AdManager::HideBanner() {
  if (const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance())
    provider->HideBanner();
}

// There is no medium rectangle in this game; both calls are kept for the race start.
void AdManager::ShowMREC() {}

void AdManager::HideMREC() {}

void AdManager::OpenDebugger() {
  if (const engine::Ref<MediationAdProvider> provider = MediationAdProvider::Instance())
    provider->OpenMediationDebugger();
}
