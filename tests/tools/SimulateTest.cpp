// The balance sweep end to end on a tiny grid: its table against the race lines it came from,
// and its report page in a real headless browser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/FileText.h"
#include "tests/support/ReadPng.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs a real sweep of one sequence, two policies and one seed, then checks what it left in the
// output folder. SetUp plays the sweep anew for each test, so a test reads only files from its own
// run. One test adds up races.ndjson by policy and level and holds summary.csv against those sums,
// with Split and Table turning the CSV into rows of named cells. The other loads the report page
// in headless Chromium, first for its DOM and log, then for a screenshot whose pixels it counts.
std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, by);) parts.push_back(part);
  // std::getline gives no part after a final separator. "a,b," would yield two cells without this
  // line, and a row whose last column is empty would look too short.
  if (!line.empty() && line.back() == by) parts.emplace_back();
  return parts;
}

// summary.csv as rows of named cells.
std::vector<std::map<std::string, std::string>> Table(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line, ',');
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    const std::vector<std::string> cells = Split(line, ',');
    // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a
    // function that returns rows. The loop below therefore stops at the shorter of the two sizes.
    EXPECT_EQ(cells.size(), header.size()) << line;
    std::map<std::string, std::string> row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

class SimulateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests repeat these numbers: seed 3, three levels to win and four attempts before giving
    // up. Change them together.
    const std::string command = std::string(SIMULATE_EXE) +
                                " --sequences 1 --policies perfect,random:0.5 --seeds 3 "
                                "--levels 3 --attempts 4 --jobs 2 --watch-ads --feed --out '" +
                                out.path().string() + "' > '" +
                                (out.path() / "simulate.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(out.path() / "simulate.txt");
  }

  TempFolder out;
};

TEST_F(SimulateTest, TheTableSumsUpTheRaceLinesPerLevel) {
  struct Sum {
    int attempts = 0, wins = 0, falls = 0;
    double seconds = 0;
  };
  std::map<std::pair<std::string, int>, Sum> sums;
  std::map<std::string, int> won;
  std::ifstream races(out.path() / "races.ndjson");
  for (std::string line; std::getline(races, line);) {
    const auto race = nlohmann::json::parse(line);
    ASSERT_EQ(race["sequence"], "1");
    ASSERT_EQ(race["seed"], 3);
    // Bonus races stay out of the sums, since the table's attempts, wins and falls are expected to
    // match the other races alone.
    if (race["bonus"].get<bool>()) continue;
    Sum& sum = sums[{race["policy"].get<std::string>(), race["levelCounter"].get<int>()}];
    ++sum.attempts;
    const bool win = race["result"] == "win";
    sum.wins += win;
    won[race["policy"].get<std::string>()] += win;
    sum.falls += race["falls"].get<int>();
    sum.seconds += race["seconds"].get<double>();
  }
  EXPECT_EQ(won["perfect"], 3) << "perfect play wins the first three levels, then stops";
  EXPECT_LE(won["random:0.5"], 3);

  const auto rows = Table(out.path() / "summary.csv");
  // Equal counts here, together with the lookup of each row's key below, show that the table
  // leaves out no level that was raced.
  ASSERT_EQ(rows.size(), sums.size());
  for (const auto& row : rows) {
    const auto key = std::make_pair(row.at("policy"), std::stoi(row.at("level")));
    ASSERT_TRUE(sums.count(key)) << key.first << " level " << key.second;
    const Sum& sum = sums[key];
    EXPECT_EQ(row.at("sequence"), "1");
    // One seed means one player for each pair of sequence and policy.
    EXPECT_EQ(row.at("players"), "1");
    EXPECT_EQ(std::stoi(row.at("attempts")), sum.attempts);
    EXPECT_EQ(std::stoi(row.at("wins")), sum.wins);
    EXPECT_EQ(std::stoi(row.at("falls")), sum.falls);
    EXPECT_NEAR(std::stod(row.at("win_rate")), double(sum.wins) / sum.attempts, 1e-3);
    EXPECT_NEAR(std::stod(row.at("mean_seconds")), sum.seconds / sum.attempts, 1e-3);
    // This does not hold for just any data: nineteen races of 1 s and one of 100 s average 5.95 s,
    // above a 90th percentile of 1 s. Here a level has one player with at most four tries.
    EXPECT_LE(std::stod(row.at("mean_seconds")), std::stod(row.at("p90_seconds")) + 1e-3);
    if (sum.wins == sum.attempts) {
      EXPECT_EQ(row.at("lost_at"), "");
    } else {
      EXPECT_NE(row.at("lost_at"), "") << "a lost attempt names where";
    }
    // A player who lost a level as often as it may be tried gave up there.
    EXPECT_EQ(row.at("gave_up"), sum.attempts == 4 && sum.wins == 0 ? "1" : "0");
  }
  const std::string playthroughs = ReadText(out.path() / "playthroughs.csv");
  // The columns are sequence, policy and seed, so the 3 is the seed and not the number of levels
  // won.
  EXPECT_NE(playthroughs.find("1,perfect,3,"), std::string::npos) << playthroughs;
  EXPECT_NE(playthroughs.find(",\"won 3 levels\""), std::string::npos) << playthroughs;
}

TEST_F(SimulateTest, TheReportPageLoadsInABrowserWithEveryChartDrawn) {
  if (std::system("command -v chromium >/dev/null 2>&1"))
    GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
  const std::string page = "file://" + (out.path() / "report.html").string();
  // A profile inside the temporary folder keeps the run apart from the user's own browser data.
  // Logging to stderr puts the page's console messages into the log file, where the test looks for
  // them.
  const std::string browser =
      "chromium --headless --no-sandbox --disable-gpu "
      "--enable-logging=stderr --v=0 --user-data-dir='" +
      (out.path() / "profile").string() + "' --window-size=1300,2600 ";
  const std::string dom = (out.path() / "dom.html").string();
  const std::string shot = (out.path() / "shot.png").string();
  const std::string log = (out.path() / "browser.txt").string();
  ASSERT_EQ(
      std::system((browser + "--dump-dom '" + page + "' > '" + dom + "' 2> '" + log + "'").c_str()),
      0)
      << ReadText(log);
  // The DOM is dumped after the page's scripts have run, so this text shows what they achieved and
  // not just what the HTML file holds.
  EXPECT_NE(ReadText(dom).find("id=\"status\">4 of 4 charts drawn<"), std::string::npos)
      << ReadText(dom).substr(0, 2000);
  EXPECT_EQ(ReadText(dom).find("cannot feed"), std::string::npos)
      << "--feed is handed on to the players, so the page notes nothing missing";
  EXPECT_EQ(ReadText(log).find(":CONSOLE("), std::string::npos) << "the page logs an error\n"
                                                                << ReadText(log);
  // The second run appends to the log, so a failure here still shows the messages of the first.
  ASSERT_EQ(std::system(
                (browser + "--screenshot='" + shot + "' '" + page + "' 2>> '" + log + "'").c_str()),
            0)
      << ReadText(log);

  // The first policy's lines are matplotlib's first colour: they show in the picture.
  const engine::Image png = ReadPng(shot);
  ASSERT_FALSE(png.empty());
  long lines = 0;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const glm::ivec4 p(png.pixel(x, y));
      // Signed components let the differences go below zero before std::abs. A pixel counts when
      // red is 8 to 54, green 96 to 142 and blue 157 to 203, which leaves room for smoothed line
      // edges.
      lines += std::abs(p.r - 0x1f) < 24 && std::abs(p.g - 0x77) < 24 && std::abs(p.b - 0xb4) < 24;
    }
  EXPECT_GT(lines, 2000) << "the charts' lines are drawn";
}

}  // namespace
