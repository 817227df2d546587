// The clock overlay: minutes and seconds of game time ("02 : 05"), the minutes wrapping at 60. It
// stands still from its creation until ResumeTimer(), and PauseTimer() stops it again; the time
// counted so far is kept in between.
#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace KALDOR {

class Timer : public Singleton<Timer> {
 public:
  float gameTimer = 0;
  // The text element on the same object, if any.
  engine::Ref<engine::ui::Text> timerText;

  static std::string Format(float seconds);

  void PauseTimer() { setEnabled(false); }
  void ResumeTimer() { setEnabled(true); }

  void update() override;

 protected:
  void OnAwake() override;
};

}  // namespace KALDOR
