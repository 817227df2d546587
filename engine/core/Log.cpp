#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel consoleLevel = LogLevel::info;
  bool consoleEnabled = true;
  std::vector<LogCapture*> captures;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int lastSinkId = 0;
  std::vector<std::pair<const void*, std::vector<std::string>>> secretsByOwner;
  std::vector<std::string> secrets;  // every owner's, with their URL forms
};

LogState& state() {
  static LogState s;
  return s;
}

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// The secret as it appears inside a URL: every byte but the unreserved ones percent-encoded.
std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// Marks the user-info of every URL: what lies between "://" and the last '@' before the host ends.
void hideUserInfo(std::string_view text, std::vector<bool>& hidden) {
  static constexpr std::string_view kHostEnd = "/?#\"'<> \t\r\n";
  for (size_t scheme = text.find("://"); scheme != std::string_view::npos;
       scheme = text.find("://", scheme + 3)) {
    const size_t start = scheme + 3;
    const size_t end = std::min(text.find_first_of(kHostEnd, start), text.size());
    const size_t at = text.substr(start, end - start).rfind('@');
    if (at == std::string_view::npos || at == 0) continue;
    std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(start),
              hidden.begin() + static_cast<std::ptrdiff_t>(start + at), true);
  }
}

}  // namespace

std::string redact(std::string_view text, const std::vector<std::string>& secrets) {
  std::vector<bool> hidden(text.size(), false);
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    for (size_t at = text.find(secret); at != std::string_view::npos;
         at = text.find(secret, at + 1)) {
      std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(at),
                hidden.begin() + static_cast<std::ptrdiff_t>(at + secret.size()), true);
    }
  }
  hideUserInfo(text, hidden);
  if (std::find(hidden.begin(), hidden.end(), true) == hidden.end()) return std::string(text);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!hidden[i]) {
      out += text[i];
    } else if (i == 0 || !hidden[i - 1]) {
      out += kRedacted;
    }
  }
  return out;
}

const char* toString(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  const std::string message = redact(text, s.secrets);
  const std::string line = timestamp() + " " + toString(level) + " " + message;
  if (s.consoleEnabled && level >= s.consoleLevel) std::cerr << line << '\n';
  if (s.file.is_open()) s.file << line << std::endl;
  for (LogCapture* capture : s.captures) capture->add(level, message);
  for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::setSecrets(const void* owner, const std::vector<std::string>& secrets) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.secretsByOwner, [owner](const auto& entry) { return entry.first == owner; });
  if (!secrets.empty()) s.secretsByOwner.emplace_back(owner, secrets);
  s.secrets.clear();
  for (const auto& [_, list] : s.secretsByOwner) {
    for (const std::string& secret : list) {
      s.secrets.push_back(secret);
      if (std::string encoded = percentEncoded(secret); encoded != secret)
        s.secrets.push_back(std::move(encoded));
    }
  }
}

bool Log::setFile(const std::filesystem::path& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Log::setConsoleLevel(LogLevel level) {
  std::lock_guard lock(state().mutex);
  state().consoleLevel = level;
}

void Log::setConsoleEnabled(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().consoleEnabled = enabled;
}

int Log::addSink(Sink sink) {
  std::lock_guard lock(state().mutex);
  state().sinks.emplace_back(++state().lastSinkId, std::move(sink));
  return state().lastSinkId;
}

void Log::removeSink(int id) {
  std::lock_guard lock(state().mutex);
  std::erase_if(state().sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
  std::lock_guard lock(state().mutex);
  state().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(state().mutex);
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::add(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}

std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

int LogCapture::count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  }));
}

int LogCapture::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
