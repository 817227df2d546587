#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureAndFileGetEveryLevel) {
  const auto path = std::filesystem::temp_directory_path() / "wildshift_log_test.log";
  std::filesystem::remove(path);
  LogCapture capture;
  ASSERT_TRUE(Log::setFile(path));
  Log::setConsoleEnabled(false);
  Log::info("hello");
  Log::warning("careful");
  Log::error("broken");
  Log::setFile({});
  Log::setConsoleEnabled(true);

  EXPECT_EQ(capture.count(LogLevel::info, "hello"), 1);
  EXPECT_EQ(capture.count(LogLevel::warning, "careful"), 1);
  EXPECT_EQ(capture.count(LogLevel::error, "broken"), 1);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" info hello\n"), std::string::npos);
  EXPECT_NE(text.str().find(" warning careful\n"), std::string::npos);
  EXPECT_NE(text.str().find(" error broken\n"), std::string::npos);
}
