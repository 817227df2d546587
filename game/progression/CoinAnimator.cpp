#include "game/progression/CoinAnimator.h"

namespace KALDOR {

void CoinAnimator::AnimateCoins() {}

}  // namespace KALDOR
