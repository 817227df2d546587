// Progress survives the game being killed at any moment: a headless autoplay run on one data
// folder, killed again and again at seeded random moments and started anew each time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/flow/SequenceManager.h"
#include "tests/support/TempFolder.h"

namespace {

// Starts an autoplay run of three levels on the folder, its output discarded.
pid_t startRun(const TempFolder& data, int seed) {
  const std::string seedText = std::to_string(seed);
  const std::string folder = data.path().string();
  std::vector<std::string> arguments = {WILDSHIFT_EXE, "--headless", "--autoplay", "perfect",
                                        "--levels",    "3",          "--seed",     seedText,
                                        "--data-dir",  folder};
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

// The index stored with the level number: one behind it, until the last level loops back.
int IndexOfLevel(int levelCounter) {
  constexpr int kLevels = KALDOR::SequenceManager::kLevelCount;
  constexpr int kLoopStart = KALDOR::SequenceManager::kLoopStart;
  if (levelCounter <= kLevels) return levelCounter - 1;
  return kLoopStart + (levelCounter - kLevels - 1) % (kLevels - kLoopStart);
}

// Waits until the store's journal changes, that is until the run stores something, for at most a
// second: a kill right after one write can land inside a step that stores several keys.
void awaitNextWrite(const TempFolder& data) {
  const std::filesystem::path journal = data.path() / "prefs.sqlite3-wal";
  const auto stamp = [&] {
    struct stat info {};
    return stat(journal.c_str(), &info) == 0 ? std::pair(info.st_size, info.st_mtim.tv_nsec)
                                             : std::pair(off_t{-1}, long{0});
  };
  const auto before = stamp();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (stamp() == before && std::chrono::steady_clock::now() < deadline) {
  }
}

}  // namespace

TEST(KilledRunTest, EveryKillLeavesTheCounterWithItsIndexAndNeverLessGold) {
  constexpr int kKills = 50;
  TempFolder data;
  // The kills are spread over a whole run, however fast this build plays (a sanitizer build plays
  // several times slower): most land inside a race, some at its end or right after a write.
  const auto begin = std::chrono::steady_clock::now();
  const pid_t timed = startRun(data, 0);
  ASSERT_GT(timed, 0);
  int timedStatus = 0;
  waitpid(timed, &timedStatus, 0);
  ASSERT_TRUE(WIFEXITED(timedStatus) && WEXITSTATUS(timedStatus) == 0);
  const auto runMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - begin)
                         .count();
  std::mt19937 random(15);
  std::uniform_int_distribution<int> delayMs(0, static_cast<int>(runMs));
  int gold = 0;
  std::string skins;
  int levelCounter = 1;
  int finishedRuns = 0;
  for (int attempt = 1; attempt <= kKills; ++attempt) {
    const int delay = delayMs(random);
    SCOPED_TRACE("kill " + std::to_string(attempt) + " after " + std::to_string(delay) + " ms");
    const pid_t child = startRun(data, attempt);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // Every other kill waits for the next write after the delay.
    if (attempt % 2 == 1) awaitNextWrite(data);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
      ++finishedRuns;
    }

    engine::PrefsStore store;
    engine::LogCapture log;
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_EQ(log.count(engine::LogLevel::error, ""), 0);
    EXPECT_EQ(log.count(engine::LogLevel::warning, ""), 0);
    const int index = store.getInt("LevelManager", 0);
    const int counter = store.getInt("LevelCounter", 1);
    ASSERT_EQ(index, IndexOfLevel(counter)) << "level " << counter;
    ASSERT_GE(counter, levelCounter);
    // The balance only drops by a purchase, which is stored with the skin it bought.
    const int balance = store.getInt("Gold", 0);
    const std::string owned = store.getString("SkinData");
    if (balance < gold) {
      EXPECT_NE(owned, skins) << "coins gone without a skin: " << balance;
    }
    gold = balance;
    skins = owned;
    levelCounter = counter;
  }
  // Progress was made between the kills, and most runs did not get to finish.
  EXPECT_GT(levelCounter, kKills / 4);
  EXPECT_LT(finishedRuns, kKills / 2);
}
