// The headless runner as a player's machine runs it: a separate process on a data folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/PrefsStore.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

// The folder goes in single quotes so that the shell passes a path with spaces as one argument.
std::string Headless(const TempFolder& data, const std::string& more) {
  return "--headless --seed 7 --data-dir '" + data.path().string() + "' " + more;
}

TEST(HeadlessRunTest, ProgressIsReadFromAndWrittenToTheDataFolder) {
  TempFolder data;
  {
    // The store has a scope of its own, so it is closed before the game's process opens the same
    // file.
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    // Index and level number must agree: the index is one behind, so level 10 is stored with index
    // 9.
    store.setInt("LevelManager", 9);
    store.setInt("LevelCounter", 10);
    store.setInt("IsBonusComplete", 1);
  }
  const Outcome first = Wildshift(Headless(data, "--frames 30"), true);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("frames 30,"), std::string::npos) << first.output;
  {
    engine::PrefsStore store;
    ASSERT_TRUE(store.open(data.path()));
    EXPECT_EQ(store.getInt("IsBonusComplete", -1), 0) << "the load at index 9 clears the flag";
    EXPECT_EQ(store.getInt("LevelManager", -1), 9);
    store.setInt("LevelManager", 1);
    store.setInt("LevelCounter", 1);
    // Without this delete, the key could be left from the first run, and the last check would not
    // show that the second run wrote it.
    store.deleteKey("AcceptTOS");
  }
  const Outcome second = Wildshift(Headless(data, "--frames 30"), true);
  ASSERT_EQ(second.status, 0) << second.output;
  engine::PrefsStore store;
  ASSERT_TRUE(store.open(data.path()));
  EXPECT_EQ(store.getInt("LevelManager", -1), 1) << "the second run continues from the file";
  EXPECT_TRUE(store.hasKey("AcceptTOS")) << "level number 1 accepts the terms";
}

TEST(HeadlessRunTest, LevelsCountsFinishedLevelsAndRejectsNegativeCounts) {
  TempFolder data;
  // Zero finished levels is a goal already met, so the run ends before its first frame.
  const Outcome none = Wildshift(Headless(data, "--levels 0"), true);
  ASSERT_EQ(none.status, 0) << none.output;
  EXPECT_NE(none.output.find("frames 0,"), std::string::npos) << none.output;
  EXPECT_NE(none.output.find("levels finished 0"), std::string::npos) << none.output;

  // With both limits given, the one reached first ends the run: 20 frames pass before a level is
  // finished.
  const Outcome capped = Wildshift(Headless(data, "--levels 1 --frames 20"), true);
  ASSERT_EQ(capped.status, 0) << capped.output;
  EXPECT_NE(capped.output.find("frames 20,"), std::string::npos) << capped.output;

  EXPECT_EQ(Wildshift(Headless(data, "--levels -1"), true).status, 2);
  EXPECT_EQ(Wildshift(Headless(data, "--levels many"), true).status, 2);
}

}  // namespace
