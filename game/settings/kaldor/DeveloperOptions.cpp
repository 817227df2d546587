/*
 * Runs the hidden login as a small state machine: update counts the hold and opens the panel, and
 * the buttons close it, switch developer mode on or switch it off. _isLogin blocks counting from
 * the panel's opening until a cancel or the switch-off.
 */
#include "game/settings/kaldor/DeveloperOptions.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/services/Configuration.h"

namespace KALDOR {

void DeveloperOptions::update() {
  if (_isLogin || !isDown_) return;
  _timer += engine().time().deltaTime;
  if (_timer < _delay) return;
  // Clearing the press means that a new one is needed before time counts again after a cancel.
  isDown_ = false;
  _timer = 0;
  _loginPanel->setActive(true);
  _isLogin = true;
}

void DeveloperOptions::OnCancelButtonClick() {
  _loginPanel->setActive(false);
  _isLogin = false;
}

void DeveloperOptions::OnLoginButtonClick() {
  if (PasswordMatches(_passwordInputField->text())) {
    engine::Log::info("Developer mode switched on");
    OnSwitchedDevMode.raise(true);
    _loginPanel->setActive(false);
    _devModeOffButton->setActive(true);
  }
  // Cleared after a wrong password too; the panel then stays open for another try.
  _passwordInputField->clear();
}

void DeveloperOptions::SwitchOffDeveloperMode() {
  engine::Log::info("Developer mode switched off");
  OnSwitchedDevMode.raise(false);
  _isLogin = false;
  _devModeOffButton->setActive(false);
}

// Exact, case-sensitive, and in a time that does not depend on where the texts first differ.
// Without a configured password no text opens developer mode.
bool DeveloperOptions::PasswordMatches(std::string_view typed) const {
  const auto& configuration = engine().system<engine::Configuration>();
  if (!configuration.has(kPasswordKey)) {
    engine::Log::warning("Developer login: no password is configured (dev_password)");
    return false;
  }
  const std::string password = configuration.get(kPasswordKey);
  // This check also protects the modulo below from a zero size.
  if (password.empty()) {
    engine::Log::warning("Developer login: the configured password is empty; login refused");
    return false;
  }
  // A length mismatch is recorded up front: "abc" against "abcd" matches in every compared
  // character but still fails.
  unsigned char differ = typed.size() == password.size() ? 0 : 1;
  // The loop runs over the whole typed text without an early exit; the modulo keeps the index
  // inside a shorter password.
  for (size_t i = 0; i < typed.size(); ++i)
    differ |= static_cast<unsigned char>(typed[i] ^ password[i % password.size()]);
  return differ == 0;
}

}  // namespace KALDOR
