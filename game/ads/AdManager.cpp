#include "game/ads/AdManager.h"

// The request table, the payout and the provider come with the ad service; until then a video
// request goes nowhere and pays nothing, as a video that never loads.
void AdManager::SetRVEnum(int) {}

void AdManager::ShowRewarded() {}

void AdManager::ClaimRewards() {}

// There is no medium rectangle in this game; both calls are kept for the race start.
void AdManager::ShowMREC() {}

void AdManager::HideMREC() {}

void AdManager::OpenDebugger() {}
