// The hidden developer login: holding the hold control for five seconds of game time (shorter
// holds add up, and nothing adds up while the game is paused at time scale 0) opens the login
// panel; the right password switches developer mode on and shows the off control.
//
// The password is the configuration value "dev_password" (WILDSHIFT_DEV_PASSWORD overrides it). It
// is read only while a login is checked and never kept, logged or shown: the field masks what is
// typed, and neither the password nor the typed text goes to the log.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/SdkEvent.h"
#include "engine/ui/InputField.h"

namespace KALDOR {

class DeveloperOptions : public engine::Component {
 public:
  // Raised with true when developer mode goes on and false when it goes off. Listeners may come
  // and go at any time; raising it with none is fine.
  static inline engine::SdkEvent<bool> OnSwitchedDevMode;

  // Seconds of game time the hold control has been held, over all presses so far.
  float _timer = 0;
  // The login panel is open, or developer mode is on: holding counts no more.
  bool _isLogin = false;
  static constexpr float _delay = 5.0f;

  // Whether the hold control is pressed; its press and release set it.
  bool IsDown() const { return isDown_; }
  void SetIsDown(bool down) { isDown_ = down; }

  engine::Ref<engine::GameObject> _loginPanel;
  engine::Ref<engine::GameObject> _devModeOffButton;
  engine::Ref<engine::ui::InputField> _passwordInputField;

  // The configuration key of the password.
  static constexpr std::string_view kPasswordKey = "dev_password";

  void OnCancelButtonClick();
  void OnLoginButtonClick();
  void SwitchOffDeveloperMode();

  void update() override;

 private:
  bool PasswordMatches(std::string_view typed) const;

  bool isDown_ = false;
};

}  // namespace KALDOR
