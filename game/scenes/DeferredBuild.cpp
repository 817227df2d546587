/*
 * Runs a stored callback on its own object at awake.
 */
#include "game/scenes/DeferredBuild.h"

void DeferredBuild::awake() {
  if (!build) return;
  const auto fill = std::move(build);
  // A moved-from std::function is unspecified, so it is emptied explicitly.
  build = nullptr;
  fill(gameObject());
}
