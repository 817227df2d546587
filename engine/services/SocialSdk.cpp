/*
 * The first initialize() sets the flag and logs; later calls do nothing.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/Log.h"

namespace engine {

void SocialSdk::initialize() {
  if (initialized_) return;
  initialized_ = true;
  Log::info("Social SDK: initialized");
}

}  // namespace engine
