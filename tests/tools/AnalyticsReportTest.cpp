// The funnel report over analytics records as a player's data folders leave them, torn line and
// all.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// Runs the report tool through a shell on two small hand-written record files and compares its
// exit status and printed text with fixed expectations. The fixture writes both files into a
// temporary folder before a test body starts. Report then runs the tool on a piece of command line
// and hands back what it printed, error text included, for the tests to check.
struct ReportRun {
  int status = -1;
  std::string output;
};

ReportRun Report(const std::string& arguments) {
  ReportRun run;
  FILE* pipe = popen((std::string(ANALYTICS_REPORT_EXE) + " " + arguments + " 2>&1").c_str(), "r");
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  // The output has to be read to its end before this: closing the pipe early could kill the tool
  // while it still writes and change the status.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class AnalyticsReportTest : public ::testing::Test {
 protected:
  AnalyticsReportTest() {
    // The last record breaks off inside a string and has no newline. std::getline still hands it
    // over, so this file adds one bad line.
    std::ofstream(first) << R"({"t":1,"service":"suite","event":"level_start","level":1}
{"t":2,"service":"suite","event":"level_fail","level":1}
{"t":3,"service":"suite","event":"level_start","level":1}
{"t":4,"service":"suite","event":"rewarded_video_start","placement":"DoubleCoins","network":"A"}
{"t":5,"service":"design_events","event":"design","event_id":"RV_Complete:DoubleCoins:LevelSquence_1:1"}
{"t":5,"service":"suite","event":"rewarded_video_collect","placement":"DoubleCoins","reward":"A"}
{"t":6,"service":"suite","event":"level_complete","level":1}
{"t":7,"service":"suite","event":"economy","purchase_name":"SkinPurchase","spent":[{"name":"gold","type":"currency","amount":1500}]}
{"t":8,"service":"suite","event":"lev)";
    std::ofstream(second) << R"({"t":1,"service":"suite","event":"level_start","level":1}
{"t":2,"service":"suite","event":"level_complete","level":1}
{"t":3,"service":"suite","event":"rewarded_video_start","placement":"DoubleCoins","network":"B"}
{"t":4,"service":"suite","event":"interstitial_show","placement":"DoubleCoins","network":"B"}
not json at all
)";
  }
  // Must stay above the two paths: members are initialised in declaration order, and both paths
  // are built from this folder.
  TempFolder data;
  std::string first = (data.path() / "a.ndjson").string();
  std::string second = (data.path() / "b.ndjson").string();
};

TEST_F(AnalyticsReportTest, CountsTheFunnelOverSeveralFilesAndSkipsBadLines) {
  const ReportRun csv = Report("--format csv '" + first + "' '" + second + "'");
  ASSERT_EQ(csv.status, 0) << csv.output;
  // Level 1 has 2 + 1 starts and 1 + 1 completions, so the rate is 2/3 and the mean attempts 3/2.
  // DoubleCoins was started twice and paid once, which gives 0.5.
  EXPECT_EQ(csv.output,
            "section,key,starts,completes,fails,rate,mean_attempts,coins\n"
            "level,1,3,2,1,0.6667,1.5000,\n"
            "rewarded,\"DoubleCoins\",2,1,,0.5000,,\n"
            "interstitials,shown,1,,,,,\n"
            "purchase,\"SkinPurchase\",,,,,,1500\n"
            "bad_lines,skipped,2,,,,,\n");

  const ReportRun table = Report("'" + first + "'");
  ASSERT_EQ(table.status, 0);
  EXPECT_NE(table.output.find("bad lines skipped: 1"), std::string::npos) << table.output;
}

TEST_F(AnalyticsReportTest, ABadCommandLineOrAMissingFileExitsTwo) {
  for (const std::string& arguments :
       {std::string(""), "--format xml '" + first + "'", "--bogus '" + first + "'",
        "'" + (data.path() / "missing.ndjson").string() + "'"})
    EXPECT_EQ(Report(arguments).status, 2) << arguments;
}

}  // namespace
