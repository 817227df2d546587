// The framework's settings controls: the global sound pause, the vibration switch and the three
// links (privacy policy, store page, more games).
#pragma once

#include "engine/core/Engine.h"

class SettingsManager : public engine::Component {
 public:
  void ToggleSound();
  void ToggleVibrate();
  void OpenPrivacyPolicy();
  void OpenAppURL();
  void OpenMoreGames();

  void start() override;
};
