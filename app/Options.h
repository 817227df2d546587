// What the command line asks of this run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsOptions.h"
#include "app/AutoplayPolicy.h"
#include "engine/services/LocalTime.h"

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::optional<int> levels;  // stop once this many levels (races, when autoplaying) are finished
  std::optional<AutoplayPolicy> autoplay;
  std::string report;  // empty: no report
  std::optional<uint64_t> seed;
  std::string dataDir;  // empty: the per-user preference folder
  std::string screenshot;
  double screenshotAt = 0;
  std::string record;             // write a recording of the run to this file
  std::string replay;             // play this recording back instead of the player's input
  std::optional<AdsOptions> ads;  // the ad stand-in's settings; its own defaults without
  bool watchAds = false;          // the autoplayer accepts every video offer
  bool spend = false;             // the autoplayer buys upgrades with its coins
  bool feed = false;              // the autoplayer feeds an animal on each start page
  // The local date and time the run starts at (the feeding screen's days); the system's without.
  std::optional<engine::LocalDateTime> now;
  std::vector<PauseAt> pauses;
  std::optional<int> scene;  // a developer scene to start in instead of the boot scene
};

// The outcome of reading a command line: the options to run with, or the text to print and the
// status to exit with instead. Status 0 comes with the usage for standard output (--help); status
// 2 with the reason and the usage for standard error (an unknown flag, a value that is not a whole
// decimal number in the flag's range, a flag that cannot act in the chosen mode).
struct CommandLine {
  std::optional<Options> options;
  int exitCode = 0;
  std::string text;
};

// Reads the words and nothing else: it prints nothing and never exits, whatever they are.
CommandLine parseCommandLine(int argc, const char* const* argv);
