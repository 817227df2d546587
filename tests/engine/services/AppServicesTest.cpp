/*
 * Checks how links are opened and how the platform, network and clock values can be replaced. A
 * link is first judged by its form; an accepted one becomes a command of two strings, xdg-open and
 * the link, which is kept in a bounded list and, with launching switched on, started as a process.
 * The launch tests swap PATH for the whole process and put it back before their assertions on the
 * result.
 */
#include "engine/services/AppServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AppServices, RefusesEverythingButHttpAndHttpsLinks) {
  Engine engine;
  AppServices& app = engine.system<AppServices>();
  for (const char* url : {"",
                          "file:///etc/passwd",
                          "javascript:alert(1)",
                          "mailto:someone@example.com",
                          "intent://scan/#Intent;scheme=zxing;end",
                          "ftp://example.com/file",
                          "//example.com",
                          "example.com",
                          "-https://example.com",
                          "http:/example.com",
                          "https://",
                          "https:///path",
                          "https://user@",
                          "https://:443/",
                          "http ://example.com",
                          "https://exa mple.com",
                          "https://example.com/\nsecond",
                          "https://example.com/\x7f",
                          "ht~tp://example.com",
                          "httpss://example.com"}) {
    SCOPED_TRACE(url);
    // A fresh capture for each link makes the expected count of one apply to that link alone.
    LogCapture capture;
    EXPECT_FALSE(app.openUrl(url));
    EXPECT_EQ(capture.count(LogLevel::warning, "Links: refused"), 1);
  }
  EXPECT_TRUE(app.linkCommands().empty());
}

TEST(AppServices, RecordsAcceptedLinksAsTheOpenerWithTheLinkAsItsOneArgument) {
  Engine engine;
  AppServices& app = engine.system<AppServices>();
  // The link is full of shell syntax but has no space or control character, so it is accepted and
  // must come through unchanged.
  const std::string tricky = "https://example.com/p?q=$(touch${IFS}x)&r=`id`;echo|cat'\"";
  for (const std::string& url : {std::string("https://example.com/privacy"),
                                 std::string("HTTP://Example.com:8080"), tricky}) {
    EXPECT_TRUE(app.openUrl(url)) << url;
  }
  ASSERT_EQ(app.linkCommands().size(), 3u);
  // The scheme is matched without regard to case, yet the link is passed on as written.
  EXPECT_EQ(app.linkCommands()[1],
            (std::vector<std::string>{"xdg-open", "HTTP://Example.com:8080"}));
  EXPECT_EQ(app.linkCommands()[2], (std::vector<std::string>{"xdg-open", tricky}));

  // The three links from above are followed by linksKept new ones, so exactly those three drop out
  // and number 0 becomes the oldest.
  for (size_t i = 0; i < AppServices::linksKept; ++i)
    app.openUrl("https://example.com/" + std::to_string(i));
  ASSERT_EQ(app.linkCommands().size(), AppServices::linksKept) << "only the latest are kept";
  EXPECT_EQ(app.linkCommands()[0].back(), "https://example.com/0");
}

// A stand-in opener on PATH writes down the arguments it was given; a shell between the game and
// the opener would have run the command hidden in the link and created the marker file.
TEST(AppServices, LaunchStartsTheOpenerWithoutAShell) {
  const auto dir = std::filesystem::temp_directory_path() / "wildshift_fake_opener";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto marker = dir / "shell_ran";
  const auto argsFile = dir / "args";
  {
    std::ofstream script(dir / "xdg-open");
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it, so once "args" exists it is complete. It calls mv by its full path because PATH
    // holds only this folder by then.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << argsFile.string()
           << ".tmp\"\n/bin/mv \"" << argsFile.string() << ".tmp\" \"" << argsFile.string()
           << "\"\n";
  }
  std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With PATH reduced to this folder, the lookup can find no other xdg-open, so no real browser
  // opens.
  setenv("PATH", dir.c_str(), 1);

  Engine engine;
  AppServices& app = engine.system<AppServices>();
  app.setLaunchLinks(true);
  // Breaks out of single quotes, double quotes or none.
  const std::string touch = "$(touch${IFS}" + marker.string() + ")";
  const std::string url = "https://example.com/?q='" + touch + "'&r=\"" + touch + "\"&s=;`id`";
  const bool opened = app.openUrl(url);
  // Restored before the assertion, since a failing ASSERT leaves the test at once and would pass
  // the changed PATH on to later tests.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(opened);
  // The opener runs as its own process, so the test polls for its file, for about ten seconds at
  // most.
  for (int i = 0; i < 1000 && !std::filesystem::exists(argsFile); ++i) {
    engine.runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(argsFile));
  std::ifstream in(argsFile);
  std::stringstream text;
  text << in.rdbuf();
  // The leading 1 is the argument count: the whole link arrived as one argument, quotes and
  // semicolon included.
  EXPECT_EQ(text.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

TEST(AppServices, AMissingOpenerIsAWarningNotACrash) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  Engine engine;
  AppServices& app = engine.system<AppServices>();
  app.setLaunchLinks(true);
  LogCapture capture;
  EXPECT_FALSE(app.openUrl("https://example.com"));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(capture.count(LogLevel::warning, "Links: cannot start xdg-open"), 1);
}

TEST(AppServices, PlatformReachabilityAndClockCanBeOverridden) {
  Engine engine;
  AppServices& app = engine.system<AppServices>();
  EXPECT_STREQ(toString(app.platform()), "Linux");
  app.setPlatform(Platform::android);
  EXPECT_STREQ(toString(app.platform()), "Android");
  // An empty optional lifts the override and brings back the detected platform.
  app.setPlatform(std::nullopt);
  EXPECT_EQ(app.platform(), Platform::linuxDesktop);

  EXPECT_TRUE(app.internetReachable());
  app.setReachability(Reachability::notReachable);
  EXPECT_FALSE(app.internetReachable());
  EXPECT_EQ(app.productName(), "Wildshift");

  // This reads the real clock, so only loose bounds can be checked.
  const LocalDateTime system = app.now();
  EXPECT_GE(system.year, 2024);
  EXPECT_GE(system.month, 1);
  EXPECT_LE(system.month, 12);
  // The replaced clock's value comes back as given, including the offset, where 3600 seconds is
  // one hour east of UTC.
  app.setClock([] { return LocalDateTime{2025, 3, 30, 2, 30, 0, 3600}; });
  const LocalDateTime fixed = app.now();
  EXPECT_EQ(fixed.year, 2025);
  EXPECT_EQ(fixed.day, 30);
  EXPECT_EQ(fixed.utcOffsetSeconds, 3600);
}

}  // namespace
}  // namespace engine
