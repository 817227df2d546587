// Small framework helpers.
#pragma once

#include "engine/core/Engine.h"

namespace KALDOR {

struct Helper {
  // Uniform in [min, max), min when the range is empty; drawn from the running engine's one random
  // source, so a seeded run draws the same numbers again. Needs a running engine.
  static int RandomInt(int min, int max) {
    return engine::Engine::current().random().range(min, max);
  }
};

}  // namespace KALDOR
