// One simulated player: a fresh data folder holding the chosen level sequence, then the game
// autoplayed headless from level 1 on, retrying a lost level as a player would, until enough
// levels are won or one level has been tried too often (the player gives up). The game is a
// separate process; its race report comes back through a pipe, line by line, and the playthrough
// stops it as soon as a line settles the player's fate.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PlaythroughSpec {
  int sequence = 1;
  std::string policy;
  uint64_t seed = 1;
  int levels = 80;        // won levels that end the playthrough
  int attempts = 10;      // tries of one level before the player gives up
  bool watchAds = false;  // the player watches the rewarded videos offered
  bool spend = false;     // the player buys upgrades with its coins
  bool feed = false;      // the player feeds an animal on each start page

  // A name fit for a folder: "s1-late0.3-seed2".
  std::string Name() const;
};

// What counts the stop rules keep, fed one race line at a time.
class PlaythroughRules {
 public:
  explicit PlaythroughRules(const PlaythroughSpec& spec) : spec_(spec) {}

  // Takes a race line; true once the playthrough is over.
  bool Take(const nlohmann::ordered_json& race);
  int won() const { return won_; }
  // Empty while the player plays on.
  const std::string& ending() const { return ending_; }

 private:
  const PlaythroughSpec& spec_;
  int won_ = 0;
  int level_ = 0;  // the level being tried
  int tries_ = 0;  // and the tries of it so far
  std::string ending_;
};

struct PlaythroughResult {
  std::vector<nlohmann::ordered_json> races;  // the game's lines, in order
  int won = 0;
  std::string ending;      // "won N levels", "gave up at level L", or what went wrong
  bool failed = false;     // the game could not be run or stopped on its own before the end
  double wallSeconds = 0;  // real time, from preparing the folder to the game's exit
  double cpuSeconds = 0;   // the game process's user and system time
};

// What a running sweep has done so far, counted as the race lines arrive.
struct SweepCounters {
  std::atomic<long> races{0};
  std::atomic<long> won{0};  // levels won
};

// The stored settings a playthrough starts from (its sequence), one file per sequence, made once in
// a temporary folder and copied into each playthrough's folder: SQLite syncs a new store to disk
// seven times, and with a dozen jobs syncing at once that cost a short playthrough tens of
// milliseconds before its game could start. Safe to share between threads.
class SeedStores {
 public:
  SeedStores();
  ~SeedStores();
  SeedStores(const SeedStores&) = delete;
  SeedStores& operator=(const SeedStores&) = delete;

  // Puts the store for the spec's sequence into folder; false with error set when it cannot.
  bool CopyInto(const PlaythroughSpec& spec, const std::filesystem::path& folder,
                std::string& error);

 private:
  std::mutex mutex_;
  std::filesystem::path folder_;  // empty when none could be made: each store is then made in place
  std::set<int> made_;            // sequences whose store is in folder_
};

// Runs the game for one playthrough in folder (emptied first), its output in folder/wildshift.out.
PlaythroughResult RunPlaythrough(const PlaythroughSpec& spec, const std::filesystem::path& game,
                                 const std::filesystem::path& folder, SeedStores& stores,
                                 SweepCounters& counters);
