// Where the game keeps its files when no --data-dir is given, and that one folder serves one game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

// An unusable XDG_DATA_HOME is ignored for the home folder's, never taken as a folder at the root
// of the filesystem or under the working folder.
TEST(DataFolder, WithoutADataDirTheFilesGoUnderXdgDataHomeOrElseTheHomeFolder) {
  TempFolder temp;
  const std::filesystem::path home = temp.path() / "home";
  const std::filesystem::path xdg = temp.path() / "xdg";
  const struct {
    std::string xdgDataHome;
    std::filesystem::path folder;
  } cases[] = {
      {"", home / ".local/share/Wildshift"},
      {"/", home / ".local/share/Wildshift"},
      {"relative/data", home / ".local/share/Wildshift"},
      {xdg.string(), xdg / "Wildshift"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME=" + c.xdgDataHome);
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(xdg);
    const Outcome run =
        RunCommand("cd '" + temp.path().string() + "' && XDG_DATA_HOME='" + c.xdgDataHome +
                       "' HOME='" + home.string() + "' " + WILDSHIFT_EXE + " --headless --frames 1",
                   true);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(c.folder / "prefs.sqlite3")) << run.output;
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "relative")) << run.output;
  }
}

TEST(DataFolder, ASecondGameOnTheSameFolderIsRefusedWithStatus1) {
  TempFolder data;
  const std::string game = std::string(WILDSHIFT_EXE) + " --headless --frames 1 --data-dir '" +
                           data.path().string() + "'";
  // What a running game holds, taken by this test instead.
  const int held = open((data.path() / "wildshift.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const Outcome second = RunCommand(game, true);
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.output.find("wildshift: another Wildshift is running on the data folder " +
                               data.path().string()),
            std::string::npos)
      << second.output;
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite3")) << "the store is untouched";

  close(held);
  const Outcome after = RunCommand(game, true);
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(RunCommand(game, true).status, 0) << "a game that ended leaves no lock behind";
}

}  // namespace
