#include "game/ads/AdManager.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"

// The request table, the payout and the provider come with the ad service. Until then no video is
// ever loaded: every request takes the path of a video that is not ready, and pays nothing.
void AdManager::SetRVEnum(int) {
  ShowRewarded();
}

void AdManager::ShowRewarded() {
  engine::Log::info("Ad not ready");
  if (const engine::Ref<GameManager> game = GameManager::Instance())
    game->Notification("Please Try Again");
}

void AdManager::ClaimRewards() {}

// The pacing of interstitials comes with the ad service; until then a request shows nothing.
void AdManager::ShowInterstitial() {}

// There is no medium rectangle in this game; both calls are kept for the race start.
void AdManager::ShowMREC() {}

void AdManager::HideMREC() {}

void AdManager::OpenDebugger() {}
