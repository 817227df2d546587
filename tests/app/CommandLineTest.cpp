// The command line as a shell hands it to the game: a refused line exits with status 2 before the
// game starts, with a message on standard error that names the flag and what it accepts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {

// DATA stands for the test's data folder. The window-only lines take no frames, so a line that is
// wrongly accepted ends at once instead of opening a window for good.
std::string WithData(std::string arguments, const TempFolder& data) {
  // The single quotes keep the path one shell word even if it holds spaces; a path with a single
  // quote in it would end the word early.
  const std::string folder = "'" + data.path().string() + "'";
  // The search is case-sensitive, so the flag --data-dir is left alone and only the placeholder, 4
  // characters long, is replaced. It starts again from the front after each replacement, so the
  // loop ends only when the line, inserted path included, holds no DATA.
  for (size_t at = arguments.find("DATA"); at != std::string::npos; at = arguments.find("DATA"))
    arguments.replace(at, 4, folder);
  // The variable is set for this one command, so lines without --headless need no display. The
  // arguments are appended unquoted on purpose: the shell splits them and strips the quotes in the
  // table, so ' 5' arrives as one argument with a leading space and '' as an empty one.
  return "SDL_VIDEODRIVER=offscreen " + std::string(WILDSHIFT_EXE) + " " + arguments;
}

TEST(CommandLine, RefusedLinesExitWithStatus2AndSayWhy) {
  // The top of the range is the largest signed 64-bit value; the table also tries the number one
  // above it. The full range text is checked in one row per kind of error, and the other rows stop
  // before it.
  constexpr const char* kFrames = " (accepted: 0 to 9223372036854775807)";
  constexpr const char* kSeconds = " (accepted: seconds from 0 to 3600, as in 2.5)";
  // Each message is searched for as a substring, so a row may give only its beginning, or just the
  // flag as for the repeated --frames. In the row with a hundred sevens the x comes after the 40
  // characters that are quoted back, yet the value must still be called not a whole number rather
  // than out of range.
  const struct {
    std::string arguments;
    std::string message;
  } refused[] = {
      {"--headless --data-dir DATA --frames abc",
       std::string("--frames: \"abc\" is not a whole decimal number") + kFrames},
      {"--headless --data-dir DATA --frames 0x10", "--frames: \"0x10\" is not a whole"},
      {"--headless --data-dir DATA --frames 1e3", "--frames: \"1e3\" is not a whole"},
      {"--headless --data-dir DATA --frames +5", "--frames: \"+5\" is not a whole"},
      {"--headless --data-dir DATA --frames ' 5'", "--frames: \" 5\" is not a whole"},
      {"--headless --data-dir DATA --frames 9223372036854775808",
       std::string("--frames: \"9223372036854775808\" is out of range") + kFrames},
      {"--headless --data-dir DATA --frames 123456789012345678901234567890",
       "--frames: \"123456789012345678901234567890\" is out of range"},
      {"--headless --data-dir DATA --levels -1",
       "--levels: \"-1\" is out of range (accepted: 0 to 2147483647)"},
      {"--headless --data-dir DATA --levels 2147483648",
       "--levels: \"2147483648\" is out of range"},
      {"--headless --data-dir DATA --levels many", "--levels: \"many\" is not a whole"},
      {"--headless --data-dir DATA --seed -1",
       "--seed: \"-1\" is out of range (accepted: 0 to 18446744073709551615)"},
      {"--headless --data-dir DATA --seed 18446744073709551616",
       "--seed: \"18446744073709551616\" is out of range"},
      {"--headless --data-dir DATA --seed ''", "--seed: \"\" is not a whole decimal number"},
      {"--headless --data-dir DATA --seed " + std::string(100, '7') + "x",
       "--seed: \"" + std::string(40, '7') + "...\" is not a whole"},
      {"--frames 0 --data-dir DATA --screenshot s.png --screenshot-at nan",
       std::string("--screenshot-at: \"nan\" is not a decimal number of seconds") + kSeconds},
      {"--frames 0 --data-dir DATA --screenshot s.png --screenshot-at inf",
       "--screenshot-at: \"inf\" is not a decimal"},
      {"--frames 0 --data-dir DATA --screenshot s.png --screenshot-at 1e2",
       "--screenshot-at: \"1e2\" is not a decimal"},
      {"--frames 0 --data-dir DATA --screenshot s.png --screenshot-at -0.5",
       std::string("--screenshot-at: \"-0.5\" is out of range") + kSeconds},
      {"--frames 0 --data-dir DATA --screenshot s.png --screenshot-at 3600.01",
       "--screenshot-at: \"3600.01\" is out of range"},
      {"--headless --data-dir DATA --screenshot s.png",
       "--screenshot needs the window: it cannot be used with --headless"},
      {"--headless --data-dir DATA --screenshot-at 1", "--screenshot-at needs --screenshot"},
      {"--frames 0 --data-dir DATA --levels 1", "--levels needs --headless"},
      {"--headless --data-dir DATA --report ''", "--report: needs a file name"},
      {"--headless --data-dir ''", "--data-dir: needs a folder name"},
      {"--frames 0 --data-dir DATA --screenshot ''", "--screenshot: needs a file name"},
      {"--headless --data-dir DATA --autoplay lazy", "--autoplay: unknown policy \"lazy\""},
      {"--headless --data-dir DATA --autoplay late:nan", "--autoplay: late needs a number"},
      {"--headless --data-dir DATA --autoplay ''", "--autoplay: unknown policy \"\""},
      {"--headless --data-dir DATA --now tomorrow",
       "--now: it is not a time of the form YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]"},
      {"--headless --data-dir DATA --now 2026-02-30T10:00", "--now: a field is out of range"},
      {"--headless --data-dir DATA --now ''", "--now: it is not a time"},
      {"--headless --data-dir DATA --bogus", "The following argument was not expected: --bogus"},
      {"--headless --data-dir DATA stray", "The following argument was not expected: stray"},
      {"--headless --data-dir DATA --frames 1 --frames 2", "--frames"},
      {"--headless --data-dir DATA --scene nowhere",
       "--scene: unknown scene \"nowhere\" (accepted: item-unlock)"},
      {"--headless --data-dir DATA --scene item-unlock --autoplay perfect",
       "--autoplay excludes --scene"},
  };
  // One folder serves all the rows, which lets a single check after the loop cover every run.
  TempFolder data;
  for (const auto& line : refused) {
    SCOPED_TRACE(line.arguments);
    // Each line runs twice because the flag decides whether standard error is captured too: false
    // shows that standard output stays empty, true brings in the message to compare.
    const Outcome quiet = RunCommand(WithData(line.arguments, data), false);
    EXPECT_EQ(quiet.status, 2);
    EXPECT_EQ(quiet.output, "") << "the message and the usage go to standard error";
    const Outcome told = RunCommand(WithData(line.arguments, data), true);
    EXPECT_NE(told.output.find("wildshift: " + line.message), std::string::npos) << told.output;
    EXPECT_NE(told.output.find("Usage: wildshift"), std::string::npos);
  }
  // A game that starts creates this file in its data folder, so its absence shows that the lines
  // were refused before the store was opened.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "prefs.sqlite3")) << "no line started a game";
}

TEST(CommandLine, AcceptedLinesRunAndHelpGoesToStandardOutput) {
  TempFolder data;
  // Both values sit at an end of their range: no frames at all, and the largest unsigned 64-bit
  // seed, which must be printed back unchanged rather than cut short or turned negative.
  const Outcome widest = RunCommand(
      WithData("--headless --data-dir DATA --frames 0 --seed 18446744073709551615", data));
  EXPECT_EQ(widest.status, 0);
  EXPECT_NE(widest.output.find("seed 18446744073709551615"), std::string::npos) << widest.output;
  // This covers the form with an equals sign and leading zeros: 007 is reported as 7. The comma in
  // the searched text ends the number, so 70 would not match.
  const Outcome padded = RunCommand(WithData("--headless --data-dir DATA --frames=007", data));
  EXPECT_EQ(padded.status, 0);
  EXPECT_NE(padded.output.find("frames 7,"), std::string::npos) << padded.output;
  // The same scene is refused in the other test when --autoplay is added; alone it runs for the
  // frames asked.
  const Outcome scene =
      RunCommand(WithData("--headless --data-dir DATA --scene item-unlock --frames 90", data));
  EXPECT_EQ(scene.status, 0) << scene.output;
  EXPECT_NE(scene.output.find("frames 90,"), std::string::npos) << scene.output;
  const Outcome help = RunCommand(WithData("--help", data));
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--screenshot-at SECONDS"), std::string::npos) << help.output;
}

}  // namespace
