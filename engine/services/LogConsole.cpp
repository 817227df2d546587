/*
 * Copies engine log lines into a bounded queue through a log sink and runs typed commands from a
 * name table. mutex_ guards the lines, which may arrive from any thread; the command table and the
 * open flag have no lock, so keep their use to one thread. run() reports through print(), so its
 * echo and errors join the same queue.
 */
#include "engine/services/LogConsole.h"

#include <exception>
#include <sstream>

namespace engine {

LogConsole::LogConsole(Engine&) {
  sink_ = Log::addSink([this](LogLevel level, std::string_view message) { print(level, message); });
}

LogConsole::~LogConsole() {
  // The sink captures this, so it must not outlive the console.
  Log::removeSink(sink_);
}

void LogConsole::print(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  if (lines_.size() > capacity) lines_.pop_front();
}

std::vector<LogEntry> LogConsole::lines() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can read it without holding the lock.
  return {lines_.begin(), lines_.end()};
}

void LogConsole::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void LogConsole::addCommand(const std::string& name, Command command) {
  commands_[name] = std::move(command);
}

void LogConsole::removeCommand(std::string_view name) {
  if (auto it = commands_.find(name); it != commands_.end()) commands_.erase(it);
}

bool LogConsole::run(std::string_view commandLine) {
  std::istringstream words{std::string(commandLine)};
  std::string name;
  words >> name;
  std::vector<std::string> args;
  for (std::string arg; words >> arg;) args.push_back(arg);
  // A blank line is refused without an echo. Runs of spaces do not produce empty arguments.
  if (name.empty()) return false;
  print(LogLevel::info, "> " + std::string(commandLine));
  auto it = commands_.find(name);
  if (it == commands_.end()) {
    print(LogLevel::warning, "Unknown command: " + name);
    return false;
  }
  const Command command = it->second;  // a copy: the command may replace itself
  try {
    // No lock is held here, so a command may print, log or clear the console without deadlock.
    command(args);
  } catch (const std::exception& e) {
    print(LogLevel::error, name + " failed: " + e.what());
    return false;
  } catch (...) {
    print(LogLevel::error, name + " failed");
    return false;
  }
  return true;
}

}  // namespace engine
