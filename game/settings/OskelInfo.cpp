/*
 * Hides its object on waking; the endless routine turns the latest real frame time into a whole
 * frame rate.
 */
#include "game/settings/OskelInfo.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"

void OskelInfo::awake() {
  gameObject().setActive(false);
}

engine::Routine OskelInfo::ShowFps() {
  while (true) {
    const float frame = engine().time().unscaledDeltaTime;
    // A frame time of 0 would divide by zero, so that round leaves the old text standing.
    if (fpsText && frame > 0)
      fpsText->setText("FPS: " + std::to_string(static_cast<long>(std::lround(1.0f / frame))));
    co_await engine::WaitForRealSeconds{kPeriod};
  }
}
