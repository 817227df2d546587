// The framework's coin shower: spawns coin pictures on the screen canvas and flies them to the
// coin counter.
#pragma once

#include "game/core/Singleton.h"

namespace KALDOR {

class CoinAnimator : public Singleton<CoinAnimator> {
 public:
  // Starts one coin flight and returns at once.
  void AnimateCoins();
};

}  // namespace KALDOR
