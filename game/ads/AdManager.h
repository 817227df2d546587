// The game-facing ad service: remembers the kind and placement of the rewarded video asked for
// last, pays its reward, keeps the banner on screen and forwards interstitial requests. One
// instance lives for the whole run.
//
// A video pays once at most, with the kind and placement it was shown for: the pair is taken when
// the video goes on screen (shownVideo), so a later request, a reward that arrives after the video
// was hidden or a reward the SDK repeats cannot change or double what it pays.
#pragma once

#include <optional>
#include <string>

#include "game/ads/RVtype.h"
#include "game/core/Singleton.h"

class AdManager : public Singleton<AdManager> {
 public:
  RVtype _RVtype = RVtype::Revive;
  std::string placement;

  // The video on screen or shown last, as it was shown.
  struct ShownVideo {
    RVtype kind = RVtype::Revive;
    std::string placement;
    bool paid = false;
  };
  std::optional<ShownVideo> shownVideo;

  // Chooses the video kind and placement for a video control's request index and requests the
  // video; an index outside the table keeps the previous kind and placement.
  void SetRVEnum(int index);
  void ShowRewarded();
  // Pays the reward of the current video kind.
  void ClaimRewards();
  // Pays a reward kind through the part of the game that owns it; false, logged, when that part
  // is not there. Every payout goes through here.
  bool Pay(RVtype kind);
  // The shown video's reward has arrived: its kind and placement when it has not paid yet (it is
  // now marked paid), nothing otherwise.
  std::optional<ShownVideo> TakeReward();
  void RVStart();
  void RVComplete();
  void ShowInterstitial();
  // Shows the banner every 4 s of game time once the SDK is initialized, for the whole run.
  engine::Routine ShowBanner(bool showCrossPromo);
  void HideBanner();
  void ShowMREC();
  void HideMREC();
  void OpenDebugger();

  void start() override;

 protected:
  void OnAwake() override { gameObject().dontDestroyOnLoad(); }

 private:
  // "RV_Start" or "RV_Complete" to the design-event and custom-event services.
  void Report(const std::string& name);
};
