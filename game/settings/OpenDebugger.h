// The hidden log-console control: ten taps open the in-game log console. It also runs a command
// named by a text (a scene control's text, or a line typed into the console), but only one of its
// own commands below; any other text is logged as unknown and runs nothing. While enabled its
// commands are the console's too.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class OpenDebugger : public engine::Component {
 public:
  int touchesCounter = 0;
  int maxTouches = 10;

  void TouchButton();
  void ResetCounter();
  // Runs the command named by the element's text (spaces around it do not count).
  void GetCommand(const engine::ui::Text& function);
  static void CallMediationDebugger();

  // For testers at the console: close its window, empty it.
  void CloseConsole();
  void ClearConsole();

  // The names GetCommand and the console accept, exactly as written (case counts).
  static std::span<const std::string_view> CommandNames();
  // False, with a warning, for a name that is not one of them.
  bool RunCommand(std::string_view name);

  void onEnable() override;
  void onDisable() override;
};
