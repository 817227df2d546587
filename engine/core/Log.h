// The engine log: three levels, written to stderr, to an optional file (wildshift.log in the data
// folder), to the captures of tests and to any registered sink (the in-game log console). Every
// line is masked before it goes anywhere: the registered secret values and the user-info of any URL
// (scheme://user:password@host) read as "[redacted]", whatever the call site wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

const char* toString(LogLevel level);

class Log {
 public:
  static void info(std::string_view message) { write(LogLevel::info, message); }
  static void warning(std::string_view message) { write(LogLevel::warning, message); }
  static void error(std::string_view message) { write(LogLevel::error, message); }
  static void write(LogLevel level, std::string_view message);

  // Appends every later line to this file (empty path closes it). Returns false when the file
  // cannot be opened; the log then goes on without it.
  static bool setFile(const std::filesystem::path& path);
  // Lines below this level are not printed to stderr (the file and sinks still get them).
  static void setConsoleLevel(LogLevel level);
  static void setConsoleEnabled(bool enabled);

  // Hands every later line to the sink, from whichever thread logs it and under the log's lock, so
  // a sink must not log. Returns the id that removes it.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int addSink(Sink sink);
  static void removeSink(int id);

  // Values every later line masks (the configuration's secrets), as written and as a URL would
  // carry them. Each owner keeps one list: a later call replaces it, an empty one removes it.
  static void setSecrets(const void* owner, const std::vector<std::string>& secrets);
};

inline constexpr std::string_view kRedacted = "[redacted]";

// The text with every occurrence of a secret, and the user-info of every URL, replaced by
// kRedacted (overlapping or adjacent matches become one).
std::string redact(std::string_view text, const std::vector<std::string>& secrets);

struct LogEntry {
  LogLevel level;
  std::string message;
};

// Collects every line logged while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // Number of lines at this level whose message contains the text.
  int count(LogLevel level, std::string_view text) const;
  int count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  void clear();

 private:
  friend class Log;
  void add(LogLevel level, std::string_view message);
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
