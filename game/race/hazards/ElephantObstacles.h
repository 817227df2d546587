// Picks the obstacle an elephant or bull segment shows: one of its ordinary variants, or the
// hunter camp when level assembly asks for it.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

class ElephantObstacles : public engine::Component {
 public:
  // The hunter camp is the last of the four variants.
  static constexpr int kHunterVariant = 3;

  std::vector<engine::Ref<engine::GameObject>> obstacles;
  bool isHunter = false;  // set by level assembly before the segment's first frame

  void start() override;
};
