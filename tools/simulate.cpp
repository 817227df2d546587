// A balance sweep: many simulated players, each a headless autoplayed playthrough of the game in
// its own process and data folder, run in parallel, then summed up per level.
//   simulate [--sequences 1,2,3,4] [--policies perfect,late:0.3,...] [--seeds 1,2] [--levels 80]
//            [--attempts 10] [--jobs N] [--out DIR] [--watch-ads] [--spend] [--feed]
// Writes into DIR: races.ndjson (every race line of the game's report, with the playthrough's
// policy and seed in front), playthroughs.csv (how each ended and how long it took; the next sweep
// into DIR starts the longest first), summary.csv (see tools/simulation/Summary.h), sweep.json (the
// grid and its notes) and report.html (charts, drawn by tools/simulate_report.py). The folders
// under DIR/runs hold each player's data.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/AutoplayPolicy.h"
#include "engine/core/Log.h"
#include "game/progression/UpgradePrices.h"
#include "tools/simulation/Playthrough.h"
#include "tools/simulation/Summary.h"
#include "tools/simulation/Sweep.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Grid {
  std::vector<int> sequences{1, 2, 3, 4};
  std::vector<std::string> policies{"perfect", "late:0.3", "late:0.6", "random:0.2", "random:0.4"};
  std::vector<uint64_t> seeds{1, 2};
  int levels = 80;
  int attempts = 10;
  bool watchAds = false;
  bool spend = false;
  bool feed = false;
};

// What the sweep's own figures say the game does not do yet.
std::vector<std::string> Findings(const std::vector<PlayedThrough>& sweep) {
  for (const PlayedThrough& played : sweep)
    for (const auto& race : played.result.races)
      if (race.value("gold", 0) != 0) return {};
  return {"the stored balance stayed at 0 in every race: the game pays out no coins yet"};
}

template <typename T>
bool Repeats(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) != values.end();
}

std::vector<PlaythroughSpec> Specs(const Grid& grid) {
  std::vector<PlaythroughSpec> specs;
  for (int sequence : grid.sequences)
    for (const std::string& policy : grid.policies)
      for (uint64_t seed : grid.seeds)
        specs.push_back({sequence, policy, seed, grid.levels, grid.attempts, grid.watchAds,
                         grid.spend, grid.feed});
  return specs;
}

std::string Duration(double seconds) {
  const long s = std::lround(std::max(0.0, seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

// Shows on a terminal how far the sweep is: playthroughs done, races per second and the time
// left, guessed from the levels settled so far (won, or given up with all the rest).
class Progress {
 public:
  Progress(size_t total, long levels) : total_(total), levels_(levels), start_(Clock::now()) {}

  void Show(const SweepProgress& now) const {
    if (!isatty(STDERR_FILENO)) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = elapsed > 0 ? now.races / elapsed : 0;
    std::string left = "--:--";
    if (now.settled > 0)
      left = Duration(elapsed * static_cast<double>(levels_ - now.settled) / now.settled);
    std::fprintf(stderr, "\r%zu / %zu playthroughs, %ld races, %.1f races/s, %s left   ", now.done,
                 total_, now.races, rate, left.c_str());
    if (now.done == total_) std::fprintf(stderr, "\n");
  }

 private:
  size_t total_;
  long levels_;
  Clock::time_point start_;
};

bool WriteRaces(const std::vector<PlayedThrough>& sweep, const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::trunc);
  for (const PlayedThrough& played : sweep) {
    for (const nlohmann::ordered_json& race : played.result.races) {
      nlohmann::ordered_json line = {{"policy", played.spec.policy}, {"seed", played.spec.seed}};
      line.update(race);
      file << line.dump() << '\n';
    }
  }
  return static_cast<bool>(file);
}

// The coins an upgrade offer can cost, first and further upgrades, lowest and highest price.
nlohmann::ordered_json UpgradeRanges() {
  using P = UpgradePrices;
  return {{"first", {P::kStep * P::kFirstLow, P::kStep * (P::kFirstHigh - 1)}},
          {"next", {P::kStep * P::kNextLow, P::kStep * (P::kNextHigh - 1)}}};
}

bool WriteSweep(const Grid& grid, const std::vector<std::string>& notes, int jobs, double wall,
                long races, const std::filesystem::path& path) {
  const nlohmann::ordered_json sweep = {{"sequences", grid.sequences},
                                        {"policies", grid.policies},
                                        {"seeds", grid.seeds},
                                        {"levels", grid.levels},
                                        {"attempts", grid.attempts},
                                        {"jobs", jobs},
                                        {"wallSeconds", wall},
                                        {"races", races},
                                        {"notes", notes},
                                        {"upgradePrices", UpgradeRanges()}};
  std::ofstream file(path, std::ios::trunc);
  file << sweep.dump(2) << '\n';
  return static_cast<bool>(file);
}

// Runs the page script on the output folder, without a shell: the folder is the user's text.
bool DrawReport(const std::filesystem::path& script, const std::filesystem::path& out) {
  const std::string python = "/usr/bin/python3";
  std::vector<std::string> arguments = {python, script.string(), out.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::cerr << "simulate: cannot run " << python << " (scripts/setup.sh installs it)\n";
    return false;
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::setConsoleLevel(engine::LogLevel::warning);
  Grid grid;
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::filesystem::path out = "simulation";
  std::filesystem::path game = WILDSHIFT_EXE;
  std::filesystem::path script = WILDSHIFT_SOURCE_DIR "/tools/simulate_report.py";

  CLI::App cli{"Plays many simulated players through the game and sums up every level.",
               "simulate"};
  cli.add_option("--sequences", grid.sequences, "Level sequences to play")
      ->delimiter(',')
      ->check(CLI::Range(1, 4));
  cli.add_option("--policies", grid.policies, "Autoplay policies, as wildshift --autoplay takes")
      ->delimiter(',');
  cli.add_option("--seeds", grid.seeds, "Seeds, one playthrough each")->delimiter(',');
  cli.add_option("--levels", grid.levels, "Won levels that end a playthrough")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--attempts", grid.attempts, "Tries of one level before the player gives up")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--jobs", jobs, "Playthroughs run at once (default: one per core)")
      ->check(CLI::Range(1, 1024));
  cli.add_option("--out", out, "Output folder");
  cli.add_option("--game", game, "The wildshift executable");
  cli.add_flag("--watch-ads", grid.watchAds, "Players watch the rewarded videos they are offered");
  cli.add_flag("--spend", grid.spend, "Players spend their coins on skins and upgrades");
  cli.add_flag("--feed", grid.feed, "Players feed their creatures");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // Each playthrough has a folder of its own, named after its place in the grid.
  const bool repeated = Repeats(grid.sequences) || Repeats(grid.policies) || Repeats(grid.seeds);
  if (repeated) {
    std::cerr << "simulate: a sequence, policy or seed is named twice\n";
    return 2;
  }
  for (const std::string& policy : grid.policies) {
    std::string error;
    if (!AutoplayPolicy::Parse(policy, error)) {
      std::cerr << "simulate: --policies: " << error << '\n';
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "simulate: cannot make " << out << ": " << ec.message() << '\n';
    return 1;
  }
  std::vector<std::string> notes;

  const std::vector<PlaythroughSpec> specs = Specs(grid);
  std::cout << specs.size() << " playthroughs of up to " << grid.levels << " levels, " << jobs
            << " at once\n";
  std::ifstream last(out / "playthroughs.csv");
  const std::vector<size_t> order = LongestFirst(specs, last);
  last.close();
  const Progress progress(specs.size(), static_cast<long>(specs.size()) * grid.levels);
  const Clock::time_point start = Clock::now();
  const std::vector<PlayedThrough> sweep = RunSweep(
      specs, order, game, out, jobs, [&progress](const SweepProgress& now) { progress.Show(now); });
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  long races = 0;
  for (const PlayedThrough& played : sweep) races += static_cast<long>(played.result.races.size());

  for (std::string& finding : Findings(sweep)) {
    std::cout << "note: " << finding << '\n';
    notes.push_back(std::move(finding));
  }
  int failed = 0;
  for (const PlayedThrough& played : sweep) {
    if (!played.result.failed) continue;
    ++failed;
    std::cerr << "simulate: " << played.spec.Name() << ": " << played.result.ending << '\n';
  }
  std::ofstream summary(out / "summary.csv", std::ios::trunc);
  WriteSummary(sweep, summary);
  summary.close();
  std::ofstream playthroughs(out / "playthroughs.csv", std::ios::trunc);
  WritePlaythroughs(sweep, playthroughs);
  playthroughs.close();
  if (!summary || !playthroughs || !WriteRaces(sweep, out / "races.ndjson") ||
      !WriteSweep(grid, notes, jobs, wall, races, out / "sweep.json")) {
    std::cerr << "simulate: cannot write into " << out << '\n';
    return 1;
  }
  std::printf("%ld races in %.1f s (%.1f races/s) with %d jobs\n", races, wall,
              wall > 0 ? races / wall : 0, jobs);
  if (!DrawReport(script, out)) {
    std::cerr << "simulate: the report page could not be drawn\n";
    return 1;
  }
  std::cout << "wrote " << (out / "report.html").string() << '\n';
  return failed == 0 ? 0 : 1;
}
