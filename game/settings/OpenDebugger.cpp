/*
 * Runs a small set of debug commands from one table, reached either by typed text through
 * GetCommand or from the log console. The commands are registered with the console while the
 * component is enabled and removed when it is disabled. Repeated touches open the console without
 * any typing.
 */
#include "game/settings/OpenDebugger.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdMediation.h"
#include "engine/services/LogConsole.h"

namespace {

// The function is a plain pointer, so a command's lambda cannot capture anything and gets the
// debugger as its argument.
struct NamedCommand {
  std::string_view name;
  void (*run)(OpenDebugger&);
};

constexpr std::array<NamedCommand, 5> kCommands{{
    {"TouchButton", [](OpenDebugger& d) { d.TouchButton(); }},
    {"ResetCounter", [](OpenDebugger& d) { d.ResetCounter(); }},
    {"CallMediationDebugger", [](OpenDebugger&) { OpenDebugger::CallMediationDebugger(); }},
    {"CloseConsole", [](OpenDebugger& d) { d.CloseConsole(); }},
    {"ClearConsole", [](OpenDebugger& d) { d.ClearConsole(); }},
}};

// Derived from the command table at compile time, so a new command shows up in the names by
// itself. The array is static, which keeps the span from CommandNames valid.
constexpr std::array<std::string_view, kCommands.size()> kNames = [] {
  std::array<std::string_view, kCommands.size()> names{};
  for (size_t i = 0; i < kCommands.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

// Typed text as it may go into a log line: printable and short.
std::string Quoted(std::string_view text) {
  // Text of 50 characters is cut to 40 and ends in dots. Control characters such as a line break
  // become question marks, so the text cannot start a log line of its own.
  constexpr size_t kMost = 40;
  std::string out = "\"";
  for (char c : text.substr(0, kMost))
    out += static_cast<unsigned char>(c) >= 0x20 && c != 0x7F ? c : '?';
  out += text.size() > kMost ? "...\"" : "\"";
  return out;
}

std::string_view Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  // For two spaces, "TouchButton" and one space, begin is 2 and the last kept index 12, so 12 - 2
  // + 1 gives the 11 letters. The result is a view into the caller's text.
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

}  // namespace

std::span<const std::string_view> OpenDebugger::CommandNames() {
  return kNames;
}

void OpenDebugger::TouchButton() {
  touchesCounter += 1;
  // With maxTouches at 5 the fifth touch opens the console, and the count starts again from zero.
  if (touchesCounter != maxTouches) return;
  touchesCounter = 0;
  engine().system<engine::LogConsole>().open();
}

void OpenDebugger::ResetCounter() {
  touchesCounter = 0;
}

void OpenDebugger::GetCommand(const engine::ui::Text& function) {
  RunCommand(Trimmed(function.text()));
}

bool OpenDebugger::RunCommand(std::string_view name) {
  for (const NamedCommand& command : kCommands) {
    // The match is exact, including upper and lower case.
    if (command.name != name) continue;
    command.run(*this);
    return true;
  }
  engine::Log::warning("OpenDebugger: unknown command " + Quoted(name) + ", nothing run");
  return false;
}

void OpenDebugger::CallMediationDebugger() {
  engine::Engine::current().system<engine::AdMediation>().showMediationDebugger();
}

void OpenDebugger::CloseConsole() {
  engine().system<engine::LogConsole>().close();
}

void OpenDebugger::ClearConsole() {
  engine().system<engine::LogConsole>().clear();
}

void OpenDebugger::onEnable() {
  auto& console = engine().system<engine::LogConsole>();
  // Each handler holds a Ref and checks it, so a command that arrives after this component is gone
  // does nothing.
  for (const NamedCommand& command : kCommands)
    console.addCommand(std::string(command.name),
                       [self = engine::Ref<OpenDebugger>(this), run = command.run](const auto&) {
                         if (self) run(*self);
                       });
}

void OpenDebugger::onDisable() {
  auto& console = engine().system<engine::LogConsole>();
  for (const NamedCommand& command : kCommands) console.removeCommand(command.name);
}
