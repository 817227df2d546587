// Put on a video control: a press asks the ad service for the rewarded video of one request index.
#pragma once

#include "engine/core/Component.h"

class AdCaller : public engine::Component {
 public:
  void CallRewardedAd(int RewardedNum);
};
