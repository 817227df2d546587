// The period between two result-screen interstitials, in game time: the flag opens once more than
// timeToShow seconds have passed since the last interstitial closed. Time at a time scale of 0
// does not count. An app-open interstitial sets the count back to -14, so the next result-screen
// interstitial waits timeToShow + 14 s. One instance lives for the whole run.
#pragma once

#include "engine/services/AdTypes.h"
#include "game/core/Singleton.h"

class IntertitialTimer : public Singleton<IntertitialTimer> {
 public:
  float timeToShow = 0;  // set in the scene
  float timer = 0;
  bool isShowIntertitial = false;

  void ResetTimer();
  void AfterInterOpenShowed();
  // An interstitial closed.
  void OnDisplayed(const std::string& adUnitId, const engine::AdInfo& info);

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  void OnAwake() override;

 private:
  int closedHandler_ = 0;
};
