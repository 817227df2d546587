/*
 * Advances and shows the clock only while the component is enabled, which is how pausing keeps the
 * time.
 */
#include "game/settings/kaldor/Timer.h"

#include <cmath>
#include <cstdio>

namespace KALDOR {

std::string Timer::Format(float seconds) {
  // 3725 s is 62 whole minutes, which wraps to 2, with 5 seconds left: "02 : 05".
  const int minutes = static_cast<int>(seconds / 60) % 60;
  const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, rest);
  return text;
}

void Timer::OnAwake() {
  timerText = getComponent<engine::ui::Text>();
  setEnabled(false);
}

void Timer::update() {
  gameTimer += engine().time().deltaTime;
  if (timerText) timerText->setText(Format(gameTimer));
}

}  // namespace KALDOR
