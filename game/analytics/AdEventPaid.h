// Forwards the revenue of every paid ad impression to the attribution service while enabled.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdTypes.h"

class AdEventPaid : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  void OnRevenuePaid(const engine::AdInfo& info);

  std::vector<std::pair<engine::AdFormat, int>> subscriptions_;
};
