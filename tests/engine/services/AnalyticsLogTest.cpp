/*
 * Runs the analytics log inside a real Engine and checks its two outputs against each other: the
 * newline-delimited JSON file and the records held in memory. Records reach the file only between
 * a successful open() and close(), while memory takes them regardless, up to a limit. The later
 * tests cover opening a file whose last line was cut short, first with a hand-made fragment and
 * then with a forked writer that is killed. readLines turns the file back into lines for the
 * checks.
 */
#include "engine/services/AnalyticsLog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsLog, WritesOneObjectPerLineAndKeepsTheRecordsInMemory) {
  const auto folder = std::filesystem::temp_directory_path() / "wildshift_analytics_log";
  std::filesystem::remove_all(folder);
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  ASSERT_TRUE(log.open(folder));
  engine.runFrames(30);
  // The caller's "t" and "service" collide with the log's own fields and must lose: the line keeps
  // the engine's unscaled time and "suite", and only "level" is added.
  log.record("suite", "level_start", {{"level", 3}, {"t", 99}, {"service", "forged"}});
  // The byte 0xff is not valid UTF-8, which the JSON library refuses to serialize by default, so
  // this checks that such text still ends up as a parseable line.
  log.record("ads", "load", {{"name", std::string("bad \xff byte")}});
  log.close();
  // After close() a record goes to memory alone, hence two lines in the file but three records,
  // two of them ads/load.
  log.record("ads", "load");

  const auto lines = readLines(folder / "analytics.ndjson");
  ASSERT_EQ(lines.size(), 2u);
  // ordered_json keeps the keys in file order, so comparing the dumps also pins the order t,
  // service, event, then the caller's fields.
  const auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first.dump(), nlohmann::ordered_json({{"t", engine.time().unscaledTime},
                                                  {"service", "suite"},
                                                  {"event", "level_start"},
                                                  {"level", 3}})
                              .dump());
  EXPECT_TRUE(nlohmann::json::accept(lines[1]));
  EXPECT_EQ(log.records().size(), 3u);
  EXPECT_EQ(log.count("ads", "load"), 2);
  EXPECT_EQ(log.find("suite", "level_start").at(0)["level"], 3);
  std::filesystem::remove_all(folder);
}

TEST(AnalyticsLog, AnUnwritableFolderCostsOneErrorAndKeepsEventsInMemory) {
  // A plain file stands where a parent folder is needed, so creating "data" below it fails
  // whatever the user's permissions are.
  const auto blocker = std::filesystem::temp_directory_path() / "wildshift_analytics_blocker";
  std::filesystem::remove_all(blocker);
  std::ofstream(blocker) << "a file where the folder should be";
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  LogCapture capture;
  EXPECT_FALSE(log.open(blocker / "data"));
  // Three records after the failed open must not add errors of their own; the count below stays at
  // the one from open().
  for (int i = 0; i < 3; ++i) log.record("attribution", "event", {{"token", "abc123"}});
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(capture.count(LogLevel::error, "Analytics"), 1);
  EXPECT_EQ(log.count("attribution", "event"), 3);
  std::filesystem::remove(blocker);
}

TEST(AnalyticsLog, MemoryKeepsTheLatestRecords) {
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  // Five records more than the limit push out n = 0 to 4, which leaves n = 5 at the front.
  for (size_t i = 0; i < AnalyticsLog::memoryLimit + 5; ++i) log.record("ads", "load", {{"n", i}});
  EXPECT_EQ(log.records().size(), AnalyticsLog::memoryLimit);
  EXPECT_EQ(log.records().front()["n"], 5);
}

TEST(AnalyticsLog, ATornLastLineIsMovedAsideAndTheLogGoesOnFromTheLastWholeLine) {
  TempFolder data;
  const auto file = data.path() / "analytics.ndjson";
  // One whole line is followed by a fragment of 12 bytes without a newline, the size the warning
  // has to report.
  std::ofstream(file, std::ios::binary) << "{\"t\":0,\"service\":\"suite\",\"event\":\"a\"}\n"
                                        << "{\"t\":1,\"serv";
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  LogCapture capture;
  ASSERT_TRUE(log.open(data.path()));
  // Without the repair in open() this record would be glued to the fragment and make one
  // unreadable line of both.
  log.record("suite", "b");
  log.close();

  const auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(capture.count(LogLevel::warning, "was torn (12 bytes)"), 1);
  // The fragment is not thrown away: it has to sit, byte for byte, in exactly one file beside the
  // log.
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(data.path()))
    if (entry.path().filename().string().starts_with("analytics.ndjson.torn-"))
      aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readLines(aside[0]), std::vector<std::string>{"{\"t\":1,\"serv"});

  ASSERT_TRUE(log.open(data.path()));
  EXPECT_EQ(capture.count(LogLevel::warning, "was torn"), 1) << "a whole file is left as it is";
}

// A process writing events as fast as it can is killed at ten moments; every time, the file reads
// back as whole lines once it is opened again.
TEST(AnalyticsLog, AKillAtAnyMomentLeavesOnlyWholeLines) {
  // The folder outlives the rounds, so each writer goes on with the file the previous one left.
  TempFolder data;
  std::mt19937 draw(7);
  for (int moment = 0; moment < 10; ++moment) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Engine engine;
      AnalyticsLog& log = engine.system<AnalyticsLog>();
      // _exit skips the exit handlers and buffers the child inherited from the test runner.
      if (!log.open(data.path())) _exit(1);
      // The loop has no end, so the child never returns into the test code. The padding runs from
      // 0 to 699 characters, which varies where in a line the kill can fall.
      for (int n = 0;; ++n)
        log.record("suite", "level_start", {{"level", n}, {"pad", std::string(n % 700, 'x')}});
    }
    // Killed only once it has begun writing, however busy the machine is.
    const auto file = data.path() / "analytics.ndjson";
    for (int wait = 0;
         wait < 5000 && !(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0);
         ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(draw() % 20000));
    kill(child, SIGKILL);
    // Reaping the child first makes sure it is gone before this process opens the same file.
    waitpid(child, nullptr, 0);

    Engine engine;
    ASSERT_TRUE(engine.system<AnalyticsLog>().open(data.path()));
    const auto lines = readLines(data.path() / "analytics.ndjson");
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines) ASSERT_TRUE(nlohmann::json::accept(line)) << "kill " << moment;
  }
}

}  // namespace
}  // namespace engine
