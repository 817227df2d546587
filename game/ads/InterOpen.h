// The app-open interstitial: whenever the app comes back to the foreground it shows a short loader
// screen and then the interstitial unit, under cooldowns read from the remote settings. A return
// caused by this game's own ad (the return flags, set at every show and cleared 2.5 s later) shows
// none. One instance lives for the whole run.
//
// Every wait is in game time: while the time scale is 0 the routines stand still, and a loader
// that is up then stays up until the game moves again.
#pragma once

#include "engine/services/AdTypes.h"
#include "game/core/Singleton.h"

class InterOpen : public Singleton<InterOpen> {
 public:
  // Unscaled time of the last displayed ad of any kind; the provider writes it.
  static inline float lastInterstitialShowTime = 0;
  float lastInterOpenShownTime = 0;
  bool sdkInitialized = false;
  static inline bool isReturnedFromInter = false;
  static inline bool isReturnedFromRewarded = false;
  bool interOpenShowed = false;
  engine::Ref<engine::GameObject> _canvas;  // the loader screen; set in the scene

  // The app-open interstitial is the result-screen interstitial's unit.
  static const std::string& InterOpenAdUnit();

  void ShowSplashLoader();
  void HideSplashLoader();
  engine::Routine CheckTimeForInterOpen();
  engine::Routine ShowDelayScreen();
  engine::Routine AfterInterOpenShowedSetInterTimer();
  engine::Routine ResetInterDisplayed();
  engine::Routine ResetRewardedDisplayed();

  // SDK callbacks.
  void OnSdkInitialized(const engine::SdkConfiguration& configuration);
  // An interstitial closed.
  void OnInterstitialDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
  // A rewarded video went on screen.
  void OnRewardedDisplayed(const std::string& adUnitId, const engine::AdInfo& info);

  void onEnable() override;
  void onDisable() override;
  void onAppPause(bool paused) override;

 protected:
  void OnAwake() override;

 private:
  static float Now();

  int initializedHandler_ = 0;
  int closedHandler_ = 0;
  int rewardedHandler_ = 0;
};
