// The game-facing ad service: remembers the kind and placement of the rewarded video asked for
// last, pays its reward, keeps the banner on screen and forwards interstitial requests. One
// instance lives for the whole run.
#pragma once

#include <string>

#include "game/ads/RVtype.h"
#include "game/core/Singleton.h"

class AdManager : public Singleton<AdManager> {
 public:
  RVtype _RVtype = RVtype::Revive;
  std::string placement;

  // Chooses the video kind and placement for a video control and requests the video.
  void SetRVEnum(int index);
  void ShowRewarded();
  // Pays the reward of the current video kind.
  void ClaimRewards();
  // Asks for an interstitial under the pacing rules (the result screen's continue control).
  void ShowInterstitial();
  void ShowMREC();
  void HideMREC();
  void OpenDebugger();
};
