// The sweep's start order: the longest playthroughs of the last sweep into the folder first, read
// back from the table the sweep wrote, and what a damaged table leaves of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/simulation/Sweep.h"

namespace {

PlayedThrough Played(PlaythroughSpec spec, std::vector<double> raceSeconds, std::string ending) {
  PlayedThrough played{std::move(spec), {}};
  for (double seconds : raceSeconds) played.result.races.push_back({{"seconds", seconds}});
  played.result.ending = std::move(ending);
  played.result.wallSeconds = 1.5;
  return played;
}

const PlaythroughSpec kA{1, "perfect", 1}, kB{1, "perfect", 2}, kC{1, "random:0.2", 1},
    kD{2, "perfect", 1}, kNew{2, "late:0.3", 7};

TEST(SweepTest, TheLastSweepsLongestPlaythroughsStartFirstAndUnknownOnesBeforeThem) {
  std::stringstream table;
  WritePlaythroughs({Played(kA, {60, 40}, "won 2 levels"), Played(kB, {150, 150}, "won 2 levels"),
                     Played(kC, {300}, "the game failed (status 1), see \"x,y\""),
                     Played(kD, {50}, "won 1 levels")},
                    table);
  // kB and kC tie at 300 s and keep the grid's order.
  EXPECT_EQ(LongestFirst({kA, kB, kC, kD, kNew}, table), (std::vector<size_t>{4, 1, 2, 0, 3}));
}

TEST(SweepTest, ADamagedTableOrdersWhatItCanAndStartsTheRestFirst) {
  const std::string header =
      "sequence,policy,seed,races,won_levels,race_seconds,wall_seconds,cpu_seconds,ending\n";
  const struct {
    std::string table;
    std::vector<size_t> order;
  } cases[] = {
      {"", {0, 1, 2}},
      {"sequence,policy,seed,races\n1,perfect,1,5\n", {0, 1, 2}},
      {header + "1,perfect,1,2,2,100,1,1,\"won\"\n1,perfect,2,1,1,many,1,1,\"won\"\n", {1, 2, 0}},
      {header + "1,perfect,2,1,1,200,1,1,\"won\"\n1,perfect,1,1,1\n2,perfect,1,1,1,,1,1,\"\"\n",
       {0, 2, 1}},
      {"\"seed\",\"sequence\",\"race_seconds\",\"policy\"\n1,1,5,perfect\n2,1,9,perfect\n",
       {2, 1, 0}},
  };
  for (const auto& c : cases) {
    std::istringstream table(c.table);
    EXPECT_EQ(LongestFirst({kA, kB, kD}, table), c.order) << c.table;
  }
}

}  // namespace
