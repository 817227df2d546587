// The real window under a virtual X display: the game starts, draws and writes a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ReadPng.h"
#include "tests/support/TempFolder.h"

TEST(Window, ScreenshotOfTheRealWindowUnderXvfb) {
  // The shell's lookup returns a status other than 0 when the tool is absent; the test is then
  // skipped, not failed.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  TempFolder data;
  const std::string shot = (data.path() / "shot.png").string();
  // Unsetting the variable keeps an inherited offscreen driver from replacing the X display, and
  // -a picks a free display number.
  const std::string command = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1080x1920x24' " +
                              std::string(WILDSHIFT_EXE) + " --screenshot '" + shot +
                              "' --screenshot-at 0.5 --data-dir '" + data.path().string() +
                              "' > '" + (data.path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (data.path() / "out.txt");

  const engine::Image png = ReadPng(shot);
  ASSERT_FALSE(png.empty());
  // The picture is half the virtual screen each way: 1080 / 2 by 1920 / 2.
  EXPECT_EQ(png.width, 540);
  EXPECT_EQ(png.height, 960);
}
