// The game as a player starts it: the built executable run as a process of its own, timed from
// its start to its exit, start-up included, with its peak memory. Headless: thirty levels of
// perfect autoplay (against the game seconds they take) and a cold start; windowed (only where a
// display is set, e.g. under Xvfb): the first start-page frame and a minute of autoplay.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  bool ok = false;
  double seconds = 0;
  double peakMiB = 0;
  std::string output;
};

// Runs the game with these arguments and a fresh data folder, its output kept in a file.
Run RunGame(std::vector<std::string> arguments) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wildshift-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string outputPath = (folder / "output.txt").string();
  arguments.insert(arguments.begin(), WILDSHIFT_EXE);
  arguments.insert(arguments.end(), {"--data-dir", (folder / "data").string()});
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  posix_spawn_file_actions_destroy(&files);
  std::ifstream output(outputPath);
  std::stringstream text;
  text << output.rdbuf();
  run.output = text.str();
  std::filesystem::remove_all(folder);
  return run;
}

// The game seconds from the run's closing line ("frames N, game seconds S, ...").
double GameSeconds(const std::string& output) {
  const auto at = output.find("game seconds ");
  return at == std::string::npos ? 0 : std::atof(output.c_str() + at + 13);
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments,
             bool againstGameTime = false) {
  double seconds = 0, peak = 0, game = 0;
  for (auto _ : state) {
    const Run run = RunGame(arguments);
    if (!run.ok) {
      state.SkipWithError("the game did not run to the end");
      return;
    }
    state.SetIterationTime(run.seconds);
    seconds += run.seconds;
    peak = std::max(peak, run.peakMiB);
    game += GameSeconds(run.output);
  }
  state.counters["peak_MiB"] = peak;
  if (againstGameTime) state.counters["x_realtime"] = seconds > 0 ? game / seconds : 0;
}

bool HasDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY: run under Xvfb for the windowed figures");
  return false;
}

}  // namespace

static void BM_ProcessHeadlessThirtyLevels(benchmark::State& state) {
  Measure(state, {"--headless", "--autoplay", "perfect", "--levels", "30", "--seed", "21"}, true);
}
BENCHMARK(BM_ProcessHeadlessThirtyLevels)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

static void BM_ProcessHeadlessColdStart(benchmark::State& state) {
  Measure(state, {"--headless", "--frames", "1"});
}
BENCHMARK(BM_ProcessHeadlessColdStart)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Up to the first start-page frame drawn (the run ends after it).
static void BM_ProcessWindowedFirstFrame(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  Measure(state, {"--frames", "1"});
}
BENCHMARK(BM_ProcessWindowedFirstFrame)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// A minute of watched autoplay on the real clock, for the peak memory while playing.
static void BM_ProcessWindowedMinuteOfPlay(benchmark::State& state) {
  if (!HasDisplay(state)) return;
  Measure(state, {"--autoplay", "perfect", "--frames", "3600", "--seed", "21"});
}
BENCHMARK(BM_ProcessWindowedMinuteOfPlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Ten seconds of autoplay on SDL's offscreen driver, as the pixel tests draw: its peak memory
// must stay put however long it runs.
static void BM_ProcessOffscreenTenSecondsOfPlay(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Measure(state, {"--autoplay", "perfect", "--frames", "600", "--seed", "21"});
  unsetenv("SDL_VIDEODRIVER");
}
BENCHMARK(BM_ProcessOffscreenTenSecondsOfPlay)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
