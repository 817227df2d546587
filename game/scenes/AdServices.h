// The ad services that live for the whole run, built with the boot scene: the provider, the
// game-facing service, the interstitial pacing with its loader screen, the framework's ad timer
// and banner; and the publisher suite's start, which initializes the ad mediation SDK.
#pragma once

#include "engine/core/Engine.h"

namespace scenes {

void BuildAdServices(engine::Engine& engine);

}  // namespace scenes
