/*
 * Passes a request index on to the scene's AdManager, which picks the video and shows it.
 */
#include "game/ads/AdCaller.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"

void AdCaller::CallRewardedAd(int RewardedNum) {
  if (!AdManager::Instance()) {
    engine::Log::info("COULDN'T ACCESS TO THE AD MANAGER. ADMANAGER IS MISSING IN THE SCENE.");
    return;
  }
  AdManager::Instance()->SetRVEnum(RewardedNum);
}
