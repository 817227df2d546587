// The real window under a virtual X display: the game starts, draws and writes a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/support/TempFolder.h"

TEST(Window, ScreenshotOfTheRealWindowUnderXvfb) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  TempFolder data;
  const std::string shot = (data.path() / "shot.png").string();
  const std::string command = "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 1080x1920x24' " +
                              std::string(WILDSHIFT_EXE) + " --screenshot '" + shot +
                              "' --screenshot-at 0.5 --data-dir '" + data.path().string() +
                              "' > '" + (data.path() / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (data.path() / "out.txt");

  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(shot.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  stbi_image_free(png);
}
