#include "engine/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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
  log.record("suite", "level_start", {{"level", 3}, {"t", 99}, {"service", "forged"}});
  log.record("ads", "load", {{"name", std::string("bad \xff byte")}});
  log.close();
  log.record("ads", "load");

  const auto lines = readLines(folder / "analytics.ndjson");
  ASSERT_EQ(lines.size(), 2u);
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
  const auto blocker = std::filesystem::temp_directory_path() / "wildshift_analytics_blocker";
  std::filesystem::remove_all(blocker);
  std::ofstream(blocker) << "a file where the folder should be";
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  LogCapture capture;
  EXPECT_FALSE(log.open(blocker / "data"));
  for (int i = 0; i < 3; ++i) log.record("attribution", "event", {{"token", "abc123"}});
  EXPECT_FALSE(log.isOpen());
  EXPECT_EQ(capture.count(LogLevel::error, "Analytics"), 1);
  EXPECT_EQ(log.count("attribution", "event"), 3);
  std::filesystem::remove(blocker);
}

TEST(AnalyticsLog, MemoryKeepsTheLatestRecords) {
  Engine engine;
  AnalyticsLog& log = engine.system<AnalyticsLog>();
  for (size_t i = 0; i < AnalyticsLog::memoryLimit + 5; ++i) log.record("ads", "load", {{"n", i}});
  EXPECT_EQ(log.records().size(), AnalyticsLog::memoryLimit);
  EXPECT_EQ(log.records().front()["n"], 5);
}

}  // namespace
}  // namespace engine
