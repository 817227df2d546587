#include "tools/simulation/Playthrough.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "engine/prefs/PrefsStore.h"
#include "game/core/StoredKeys.h"

extern char** environ;

namespace {

// The game writes its race report to this descriptor, the write end of the pipe.
constexpr int kReportFd = 3;
// A race lasts at most five game minutes (the game calls it a timeout then); the frame cap only
// guards against a game that never finishes a race at all.
constexpr long kFramesPerRace = 60L * 300;
// Real seconds without a race line after which the game is taken to be stuck in a race and
// stopped. The game plays five game minutes in a second or two; a minute leaves room for a
// machine many times slower or busier.
constexpr int kStuckSeconds = 60;

// Reads the race report from the pipe line by line, waiting a bounded time for each.
class ReportReader {
 public:
  explicit ReportReader(int fd) : fd_(fd) {}

  // The next line; nullopt at the end of the report, or when none came for seconds (timedOut).
  std::optional<std::string> Next(int seconds, bool& timedOut) {
    for (;;) {
      const size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd wait{fd_, POLLIN, 0};
      const int ready = poll(&wait, 1, seconds * 1000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) timedOut = true;
      if (ready <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(got));
    }
  }

 private:
  int fd_;
  std::string pending_;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

void Fill(PlaythroughResult& result, std::string ending, bool failed) {
  result.ending = std::move(ending);
  result.failed = failed;
}

// A store in folder that holds the spec's sequence.
bool MakeStore(const PlaythroughSpec& spec, const std::filesystem::path& folder,
               std::string& error) {
  engine::PrefsStore store;
  if (!store.open(folder) ||
      !store.setString(StoredKeys::SequenceNumber, std::to_string(spec.sequence))) {
    error = "cannot store the sequence in " + folder.string();
    return false;
  }
  store.close();
  return true;
}

// The write end of a pipe away from the descriptor the child gets it on: dup2 onto itself would
// keep its close-on-exec flag.
int AwayFromReportFd(int fd) {
  if (fd != kReportFd) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kReportFd + 1);
  close(fd);
  return moved;
}

}  // namespace

SeedStores::SeedStores() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "wildshift-stores-XXXXXX").string();
  if (mkdtemp(pattern.data())) folder_ = pattern;
}

SeedStores::~SeedStores() {
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

bool SeedStores::CopyInto(const PlaythroughSpec& spec, const std::filesystem::path& folder,
                          std::string& error) {
  if (folder_.empty()) return MakeStore(spec, folder, error);
  const std::filesystem::path made = folder_ / std::to_string(spec.sequence);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!made_.contains(spec.sequence)) {
      if (!MakeStore(spec, made, error)) return false;
      made_.insert(spec.sequence);
    }
  }
  // Closed, the store is the one file: its journal was folded in and removed.
  std::error_code ec;
  std::filesystem::copy_file(made / engine::PrefsStore::fileName,
                             folder / engine::PrefsStore::fileName, ec);
  if (ec) error = "cannot copy the stored sequence into " + folder.string() + ": " + ec.message();
  return !ec;
}

std::string PlaythroughSpec::Name() const {
  std::string shown;
  for (char c : policy)
    if (c != ':') shown += c;
  return "s" + std::to_string(sequence) + "-" + shown + "-seed" + std::to_string(seed);
}

bool PlaythroughRules::Take(const nlohmann::ordered_json& race) {
  if (!ending_.empty()) return true;
  if (race.value("bonus", false)) return false;  // a bonus course is no level
  const int level = race.value("levelCounter", 0);
  if (level != level_) {
    level_ = level;
    tries_ = 0;
  }
  ++tries_;
  if (race.value("result", "") == "win") {
    if (++won_ >= spec_.levels) ending_ = "won " + std::to_string(won_) + " levels";
  } else if (tries_ >= spec_.attempts) {
    ending_ =
        "gave up at level " + std::to_string(level) + " after " + std::to_string(tries_) + " tries";
  }
  return !ending_.empty();
}

PlaythroughResult RunPlaythrough(const PlaythroughSpec& spec, const std::filesystem::path& game,
                                 const std::filesystem::path& folder, SeedStores& stores,
                                 SweepCounters& counters) {
  PlaythroughResult result;
  const auto start = std::chrono::steady_clock::now();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Fill(result, "cannot make " + folder.string() + ": " + ec.message(), true);
    return result;
  }
  std::string error;
  if (!stores.CopyInto(spec, folder, error)) {
    Fill(result, error, true);
    return result;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    Fill(result, "no pipe for the race report", true);
    return result;
  }
  const int readEnd = ends[0];
  const int writeEnd = AwayFromReportFd(ends[1]);

  // Enough races for every level tried to the limit, and a bonus course after each.
  const long races = static_cast<long>(spec.levels) * (spec.attempts + 1);
  std::vector<std::string> arguments = {game.string(), "--headless",
                                        "--autoplay",  spec.policy,
                                        "--seed",      std::to_string(spec.seed),
                                        "--data-dir",  folder.string(),
                                        "--report",    "/dev/fd/" + std::to_string(kReportFd),
                                        "--levels",    std::to_string(races),
                                        "--frames",    std::to_string(races * kFramesPerRace)};
  if (spec.watchAds) arguments.push_back("--watch-ads");
  if (spec.spend) arguments.push_back("--spend");
  if (spec.feed) arguments.push_back("--feed");
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string output = (folder / "wildshift.out").string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kReportFd);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(writeEnd);
  if (spawned != 0) {
    close(readEnd);
    Fill(result, "cannot run " + game.string(), true);
    return result;
  }

  PlaythroughRules rules(spec);
  ReportReader report(readEnd);
  bool over = false;
  bool stuck = false;
  while (!over) {
    const std::optional<std::string> line = report.Next(kStuckSeconds, stuck);
    if (!line) break;
    nlohmann::ordered_json race = nlohmann::ordered_json::parse(*line, nullptr, false);
    if (race.is_discarded() || !race.is_object()) continue;
    const int won = rules.won();
    over = rules.Take(race);
    result.races.push_back(std::move(race));
    ++counters.races;
    counters.won += rules.won() - won;
  }
  if (over || stuck) kill(child, SIGTERM);
  close(readEnd);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);

  result.won = rules.won();
  if (over) {
    Fill(result, rules.ending(), false);
  } else if (stuck) {
    Fill(result,
         "the game finished no race for " + std::to_string(kStuckSeconds) + " s, stopped after " +
             std::to_string(result.races.size()) + " races",
         true);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fill(result, "the game failed (status " + std::to_string(status) + "), see " + output, true);
  } else {
    Fill(result, "the game stopped after " + std::to_string(result.races.size()) + " races", true);
  }
  return result;
}
