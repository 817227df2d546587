// The ad flags of the headless runner, run as a separate process on a data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

std::string Headless(const TempFolder& data, const std::string& more) {
  return "--headless --data-dir '" + data.path().string() + "' " + more;
}

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// With seed 3 the random player drowns at the third level's water; watching the revive video
// respawns it there as the shark, and it goes on to win.
TEST(HeadlessAdsTest, WatchingTheReviveVideoBringsADrownedRacerBackToWinTheRace) {
  TempFolder data;
  const auto report = data.path() / "races.ndjson";
  const Outcome run = Wildshift(Headless(data,
                                         "--seed 3 --autoplay random:0.2 --watch-ads "
                                         "--levels 4 --report '" +
                                             report.string() + "'"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(", failed 0"), std::string::npos) << run.output;
  const auto races = Lines(report);
  ASSERT_GE(races.size(), 3u);
  const nlohmann::json& third = races[2];
  EXPECT_EQ(third["levelCounter"], 3);
  // The result screens' offers are taken too.
  const auto& videos = third["videos"];
  EXPECT_NE(std::find(videos.begin(), videos.end(), "revive"), videos.end()) << videos;
  EXPECT_EQ(third["result"], "win");
  std::ifstream events(data.path() / "analytics.ndjson");
  const std::string all((std::istreambuf_iterator<char>(events)), {});
  EXPECT_NE(all.find("ReviveOnGameOverRV:Shark:3"), std::string::npos) << "respawned at the water";

  // Without --watch-ads the same run declines the offer and the race ends in the water.
  TempFolder other;
  const auto declined = other.path() / "races.ndjson";
  ASSERT_EQ(Wildshift(Headless(other, "--seed 3 --autoplay random:0.2 --levels 3 --report '" +
                                          declined.string() + "'"))
                .status,
            0);
  const auto plain = Lines(declined);
  ASSERT_GE(plain.size(), 3u);
  EXPECT_EQ(plain[2]["result"], "dead");
  EXPECT_EQ(plain[2]["videos"], nlohmann::json::array());
}

TEST(HeadlessAdsTest, BadAdFlagsPrintTheUsageAndExit2) {
  TempFolder data;
  for (const std::string flags :
       {"--ads fill=2", "--ads colour=red", "--ads latency=3-1", "--ads outcome=skip",
        "--ads order=late", "--ads fill", "--pause-at soon", "--pause-at 5:-1"}) {
    SCOPED_TRACE(flags);
    const Outcome run = Wildshift(Headless(data, flags + " --frames 1"), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--watch-ads"), std::string::npos) << "the usage";
  }
  const Outcome good =
      Wildshift(Headless(data,
                         "--ads fill=0.5,latency=0.2-0.4,outcome=close,order=double-reward "
                         "--pause-at 1 --pause-at 2:3 --frames 200"),
                true);
  EXPECT_EQ(good.status, 0) << good.output;
}

}  // namespace
