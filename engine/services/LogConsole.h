// The in-game log console: keeps the latest engine log lines (from any thread), opens and closes
// its window, and runs commands by name from its registry ("name arg1 arg2", split at spaces). An
// unknown command, or one that throws, leaves a line in the console.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

namespace engine {

class Engine;

class LogConsole : public EngineSystem {
 public:
  using Command = std::function<void(const std::vector<std::string>& args)>;
  static constexpr size_t capacity = 500;

  explicit LogConsole(Engine&);
  ~LogConsole() override;
  LogConsole(const LogConsole&) = delete;
  LogConsole& operator=(const LogConsole&) = delete;

  void open() { open_ = true; }
  void close() { open_ = false; }
  bool isOpen() const { return open_; }

  // Oldest first.
  std::vector<LogEntry> lines() const;
  // Adds a line of the console's own (also how log lines arrive); it does not go to the engine log.
  void print(LogLevel level, std::string_view text);
  void clear();

  // Replaces any command of the same name.
  void addCommand(const std::string& name, Command command);
  void removeCommand(std::string_view name);
  bool hasCommand(std::string_view name) const { return commands_.find(name) != commands_.end(); }
  // Echoes the line, then runs the command; false when there is none by that name (or it threw).
  bool run(std::string_view commandLine);

 private:
  int sink_ = 0;
  bool open_ = false;
  mutable std::mutex mutex_;
  std::deque<LogEntry> lines_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace engine
