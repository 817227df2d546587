// What the game writes on request, the race report and the screenshot, when it cannot be written:
// status 1 and a line that says so, never a quiet success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(WriteError, AReportOnAFullDiskStopsTheRunWithStatus1) {
  // This device can be opened like a file, but each write to it fails as on a full disk, so the
  // failure comes after the report was opened.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  TempFolder data;
  const Outcome run = Wildshift("--headless --autoplay perfect --levels 3 --seed 3 --data-dir '" +
                                    data.path().string() + "' --report /dev/full",
                                true);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("wildshift: cannot write the race report to /dev/full"),
            std::string::npos)
      << run.output;
  // Three levels were asked for but one race is counted, so the run ended at the failed write and
  // did not play on.
  EXPECT_NE(run.output.find("races 1 "), std::string::npos) << "it stops at the first lost line";
}

TEST(WriteError, AScreenshotThatCannotBeWrittenExitsWith1) {
  TempFolder data;
  const std::string folder = "'" + data.path().string() + "'";
  // The two targets fail at different steps: the first opens and then refuses the data, the second
  // cannot be opened because its folder does not exist. Each must show the system's own reason.
  const struct {
    std::string file;
    std::string reason;
  } targets[] = {
      {"/dev/full", "No space left on device"},
      {"'" + (data.path() / "missing" / "shot.png").string() + "'", "No such file or directory"},
  };
  for (const auto& target : targets) {
    SCOPED_TRACE(target.file);
    // The target is put into the command as it stands, which is why the path in the table brings
    // its own quotes.
    const Outcome run = RunCommand("SDL_VIDEODRIVER=offscreen " + std::string(WILDSHIFT_EXE) +
                                       " --screenshot " + target.file + " --data-dir " + folder,
                                   true);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("could not be written: " + target.reason), std::string::npos)
        << run.output;
  }
}

}  // namespace
