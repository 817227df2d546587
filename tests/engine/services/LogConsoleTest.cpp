/*
 * Checks that a LogConsole gathers engine log lines from any thread, keeps a limited number of the
 * latest ones and runs typed commands by name. Each test works on the console of its own engine
 * and mostly reads results back as the recorded message texts, since commands report there too.
 * The logger is reached through static calls, so a line logged anywhere in the process can land in
 * a console that is listening.
 */
#include "engine/services/LogConsole.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

class LogConsoleTest : public ::testing::Test {
 protected:
  LogConsoleTest() { Log::setConsoleEnabled(false); }
  ~LogConsoleTest() override { Log::setConsoleEnabled(true); }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& line : console.lines()) out.push_back(line.message);
    return out;
  }

  Engine engine;
  // Taken from the engine, so it must stay declared after it: members are initialized in
  // declaration order.
  LogConsole& console = engine.system<LogConsole>();
};

TEST_F(LogConsoleTest, KeepsTheLatestEngineLogLinesFromAnyThread) {
  Log::warning("first");
  // Joining before the checks ensures the worker's line is already recorded, and as the second
  // one.
  std::thread([] { Log::error("from a worker"); }).join();
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines()[0].level, LogLevel::warning);
  EXPECT_EQ(texts(), (std::vector<std::string>{"first", "from a worker"}));

  for (size_t i = 0; i < LogConsole::capacity + 3; ++i) Log::info("line " + std::to_string(i));
  const auto lines = texts();
  ASSERT_EQ(lines.size(), LogConsole::capacity);
  EXPECT_EQ(lines.front(), "line 3");
  EXPECT_EQ(lines.back(), "line " + std::to_string(LogConsole::capacity + 2));
}

TEST_F(LogConsoleTest, RunsRegisteredCommandsWithTheirArguments) {
  std::vector<std::vector<std::string>> calls;
  console.addCommand("give", [&](const std::vector<std::string>& args) { calls.push_back(args); });
  console.addCommand("crash",
                     [](const std::vector<std::string>&) { throw std::runtime_error("boom"); });
  EXPECT_TRUE(console.hasCommand("give"));

  // The double space yields no empty argument, yet the echoed line keeps it as typed.
  EXPECT_TRUE(console.run("give coins  100"));
  EXPECT_TRUE(console.run("give"));
  // An unknown name, a command that throws and blank input all give false. The exception stops
  // inside run() and becomes a log line; blank input is not even echoed.
  EXPECT_FALSE(console.run("teleport 5"));
  EXPECT_FALSE(console.run("crash"));
  EXPECT_FALSE(console.run("   "));

  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"coins", "100"}, {}}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"> give coins  100", "> give", "> teleport 5",
                                               "Unknown command: teleport", "> crash",
                                               "crash failed: boom"}));
}

TEST_F(LogConsoleTest, OpensClosesAndStopsListeningWhenGone) {
  EXPECT_FALSE(console.isOpen());
  console.open();
  EXPECT_TRUE(console.isOpen());
  console.close();
  EXPECT_FALSE(console.isOpen());
  {
    // This console dies with its engine at the end of the block, so the log call after it must no
    // longer reach it.
    Engine other;
    other.system<LogConsole>();
  }
  Log::info("after the other console went");
  EXPECT_EQ(texts(), std::vector<std::string>{"after the other console went"});
}

}  // namespace
}  // namespace engine
