// The framework's ad timer: game time since its last reset. No pacing rule consults it; it answers
// that an ad may always be shown. One instance lives for the whole run.
#pragma once

#include "game/core/Singleton.h"

namespace KALDOR {

class GameTimer : public Singleton<GameTimer> {
 public:
  float _timer = 0;

  void ResetTimer() { _timer = 0; }
  bool CanShowAd() const { return true; }

  void update() override { _timer += engine().time().deltaTime; }

 protected:
  void OnAwake() override { gameObject().dontDestroyOnLoad(); }
};

}  // namespace KALDOR
