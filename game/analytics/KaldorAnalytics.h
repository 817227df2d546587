// The framework's analytics starter: wakes the two product-analytics services when it is created.
#pragma once

#include "game/core/Singleton.h"

namespace KALDOR {

class KaldorAnalytics : public Singleton<KaldorAnalytics> {
 protected:
  void OnAwake() override;
};

}  // namespace KALDOR
