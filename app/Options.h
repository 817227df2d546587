// What the command line asks of this run of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsOptions.h"
#include "app/AutoplayPolicy.h"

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
  std::optional<AdsOptions> ads;  // the ad stand-in's settings; its own defaults without
  bool watchAds = false;          // the autoplayer accepts every video offer
  std::vector<PauseAt> pauses;
};

// Parses argv. On --help prints the usage and returns 0 through exitCode; on a bad or unknown
// flag prints the usage and returns 2 through exitCode.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);
