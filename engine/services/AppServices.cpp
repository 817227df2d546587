/*
 * Answers questions about the host and the local time, and checks, records and opens web links. A
 * link goes from openUrl() through refusalOf() into the history of command lines, and on to
 * launch() only when launching is switched on. Outside the browser build, launch() keeps the id of
 * each process it starts, and lateFrame() must keep running to collect them when they end.
 */
#include "engine/services/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/BrowserTab.h"
#endif

// POSIX leaves this declaration to the program; launch() needs it to hand the child the current
// environment.
extern char** environ;

namespace engine {
namespace {

// The link as it may go into a log line: printable, and not endless.
std::string printable(std::string_view url) {
  std::string out;
  // The cast matters because isprint() is undefined for negative char values. A line break becomes
  // '?', so a link cannot split the log line.
  for (char c : url.substr(0, 200)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  if (url.size() > 200) out += "...";
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const char* toString(Platform platform) {
  switch (platform) {
    case Platform::linuxDesktop:
      return "Linux";
    case Platform::android:
      return "Android";
    case Platform::ios:
      return "iOS";
  }
  return "Linux";
}

// The __APPLE__ macro is also defined on macOS, so a build there answers ios; every target that is
// neither Android nor Apple answers linuxDesktop.
Platform AppServices::hostPlatform() {
#if defined(__ANDROID__)
  return Platform::android;
#elif defined(__APPLE__)
  return Platform::ios;
#else
  return Platform::linuxDesktop;
#endif
}

LocalDateTime AppServices::now() const {
  if (clock_) return clock_();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1. The
  // last value is the offset from UTC in seconds, positive to the east.
  return {tm.tm_year + 1900,
          tm.tm_mon + 1,
          tm.tm_mday,
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec,
          static_cast<int>(tm.tm_gmtoff)};
}

std::optional<std::string> AppServices::refusalOf(std::string_view url) {
  if (url.empty()) return "it is empty";
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes above 0x7f pass, so a link with raw UTF-8 is not refused here.
    if (u <= 0x20 || u == 0x7f) return "it contains spaces or control characters";
  }
  const size_t colon = url.find(':');
  // Refusing a colon in first place also guarantees that scheme[0] exists below.
  if (colon == std::string_view::npos || colon == 0) return "it has no scheme";
  const std::string_view scheme = url.substr(0, colon);
  const bool schemeWellFormed =
      std::isalpha(static_cast<unsigned char>(scheme[0])) &&
      std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      });
  if (!schemeWellFormed) return "it has no scheme";
  const std::string name = lower(scheme);
  if (name != "http" && name != "https") return "the scheme " + name + " is not http or https";
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "it names no host";
  // For "//user@host:80/a" this yields "user@host:80". With no delimiter the search returns npos;
  // npos minus 2 is still longer than the text, so substr() takes all that is left.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // Without an '@' the search returns npos, and adding 1 wraps to 0, which keeps the whole
  // authority.
  const std::string_view host = authority.substr(authority.find('@') + 1);
  if (host.empty() || host[0] == ':') return "it names no host";
  return std::nullopt;
}

bool AppServices::openUrl(std::string_view url) {
  if (const auto why = refusalOf(url)) {
    Log::warning("Links: refused to open \"" + printable(url) + "\": " + *why);
    return false;
  }
  std::vector<std::string> argv{std::string(opener), std::string(url)};
  // Recorded before launching, so a link whose opener fails to start is in the history too.
  linkCommands_.add(argv);
  if (!launchLinks_) {
    Log::info("Links: recorded, not launched: " + printable(url));
    return true;
  }
  return launch(argv);
}

bool AppServices::launch(const std::vector<std::string>& argv) {
#if defined(__EMSCRIPTEN__)
  openInNewTab(argv[1]);
  Log::info("Links: opening " + printable(argv[1]));
  return true;
#else
  std::vector<char*> args;
  // The pointers borrow from argv, which outlives the spawn call; the list has to end with a null
  // pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The spawn call returns its error number directly and does not report through errno. Success
  // means the opener started, not that a page was shown.
  const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    Log::warning("Links: cannot start " + argv[0] + ": " + std::strerror(error));
    return false;
  }
  openers_.push_back(pid);
  Log::info("Links: opening " + printable(argv[1]));
  return true;
#endif
}

void AppServices::lateFrame() {
  // An ended child stays a zombie until it is waited for. WNOHANG returns 0 at once for one still
  // running, which keeps its id for the next frame; ECHILD means there is nothing left to collect,
  // so the id is dropped.
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

}  // namespace engine
