/*
 * Keeps analytics events in two places: as lines of JSON appended to a file, and as records in
 * memory that find and count search. open must succeed before anything reaches the file; without
 * it, or after a failed write, record goes on in memory alone. The file descriptor doubles as the
 * state: below zero means no file. Each line ends in a newline, and open relies on that to
 * recognise a line that was cut short.
 */
#include "engine/services/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

// Can be called again, as it closes the earlier file first. A folder that cannot be created is not
// reported here but shows up as the failure to open the file.
bool AnalyticsLog::open(const std::filesystem::path& folder) {
  close();
  path_ = folder / fileName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Must come before the first append, or the next event would be joined to the torn line and
  // spoil both.
  setAsideTornLine();
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    fail("cannot open " + path_.string() + " (" + std::strerror(errno) + ")");
    return false;
  }
  return true;
}

// A kill in the middle of a write leaves a last line without its newline: it goes to a file of
// its own, and the log goes on from the last whole line.
void AnalyticsLog::setAsideTornLine() {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  if (ec || size == 0) return;
  std::ifstream in(path_, std::ios::binary);
  constexpr std::uintmax_t kTail = 1 << 16;
  // Reads back from the end in steps of 65536 bytes, so a long log is not read whole. With 200000
  // bytes the search starts at 134464, then moves to 68928, 3392 and 0 while no newline turns up.
  std::uintmax_t from = size > kTail ? size - kTail : 0;
  std::string tail;
  std::uintmax_t lineStart = 0;
  for (;;) {
    in.seekg(static_cast<std::streamoff>(from));
    tail.assign(size - from, '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!tail.empty() && tail.back() == '\n') return;
    const auto newline = tail.rfind('\n');
    if (newline != std::string::npos || from == 0) {
      // For the five bytes "ab", newline, "cd", the newline is at 2, so the torn line starts at 3
      // and the log is cut to 3 bytes. With no newline at all, the whole file is torn.
      lineStart = newline == std::string::npos ? 0 : from + newline + 1;
      break;
    }
    from = from > kTail ? from - kTail : 0;  // a torn line longer than the tail read
  }
  in.seekg(static_cast<std::streamoff>(lineStart));
  std::string torn(size - lineStart, '\0');
  in.read(torn.data(), static_cast<std::streamsize>(torn.size()));
  in.close();
  const std::filesystem::path aside = path_.string() + ".torn-" + UtcStamp();
  // Opened for appending, so two torn lines set aside within the same second share a file instead
  // of one replacing the other.
  std::ofstream(aside, std::ios::binary | std::ios::app) << torn;
  std::filesystem::resize_file(path_, lineStart, ec);
  Log::warning("Analytics: the last line of " + path_.string() + " was torn (" +
               std::to_string(torn.size()) + " bytes); moved aside to " + aside.string());
}

void AnalyticsLog::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void AnalyticsLog::sync() {
  // record hands its lines to the system only; this waits until they are on the storage device.
  if (fd_ >= 0) ::fsync(fd_);
}

void AnalyticsLog::fail(const std::string& why) {
  Log::error("Analytics: " + why + "; events are kept in memory only");
  // Closing makes fd_ negative, so later events skip the file and the error is not logged again
  // for each one.
  close();
}

void AnalyticsLog::record(std::string_view service, std::string_view event, const Record& fields) {
  Record line = Record::object();
  line["t"] = engine_.time().unscaledTime;
  line["service"] = service;
  line["event"] = event;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // The log's own three keys win over fields of the same name, which are dropped.
      if (it.key() == "t" || it.key() == "service" || it.key() == "event") continue;
      line[it.key()] = it.value();
    }
  }
  if (fd_ >= 0) {
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    const ssize_t written = ::write(fd_, text.data(), text.size());
    // A short write counts as a failure too. The event is still added to memory below.
    if (written != static_cast<ssize_t>(text.size()))
      fail("cannot write " + path_.string() + " (" +
           (written < 0 ? std::strerror(errno) : "disk full") + ")");
  }
  records_.add(std::move(line));
}

std::vector<AnalyticsLog::Record> AnalyticsLog::find(std::string_view service,
                                                     std::string_view event) const {
  std::vector<Record> out;
  // Both lookups rely on the service and event keys that record puts on each line, because a const
  // lookup does not create a missing key.
  for (const Record& r : records_)
    if (r["service"] == service && r["event"] == event) out.push_back(r);
  return out;
}

int AnalyticsLog::count(std::string_view service, std::string_view event) const {
  int n = 0;
  for (const Record& r : records_) n += r["service"] == service && r["event"] == event;
  return n;
}

}  // namespace engine
