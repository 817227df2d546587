/*
 * Turns argv into a CommandLine in two passes. CLI11 first sorts the words into strings and
 * switches and enforces which flags exclude one another; the code after the parse then converts
 * the strings, so that a refused number is answered with its flag, its value and the accepted
 * range. The first problem ends the reading with status 2 and the usage text. The options fill up
 * as the checks pass, but reach the caller after the last one.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include <CLI/CLI.hpp>

#include "game/scenes/GameScenes.h"

namespace {

// These limits match the types the values end up in, so the casts to long and int after
// WholeNumber cannot change a number. They are held as uint64_t because the comparison happens
// before the cast.
constexpr uint64_t kMaxFrames = std::numeric_limits<long>::max();
constexpr uint64_t kMaxLevels = std::numeric_limits<int>::max();
constexpr uint64_t kMaxSeed = std::numeric_limits<uint64_t>::max();
// An hour of game time, as long as a headless run waits for its levels: far past any race.
constexpr double kMaxScreenshotSeconds = 3600;
// How much of a refused value a message repeats: enough to recognise it, never a screenful.
constexpr size_t kQuotedLength = 40;

// A value of 40 characters is repeated whole; one of 41 is shown as its first 40 followed by dots.
std::string Quoted(std::string_view text) {
  if (text.size() <= kQuotedLength) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kQuotedLength)) + "...\"";
}

// Empty text is refused explicitly, since all_of is true for an empty range. Comparing with '0'
// and '9' leaves out signs, spaces and exponents without depending on the locale.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole decimal number from 0 to max: digits only, no sign, no base prefix, no exponent.
std::optional<uint64_t> WholeNumber(const std::string& flag, std::string_view text, uint64_t max,
                                    std::string& error) {
  const std::string accepted = " (accepted: 0 to " + std::to_string(max) + ")";
  // The minus is split off for the sake of the message: -5 is reported as out of range rather than
  // as no number. A lone - keeps its sign, fails the digit check and is called not a number.
  const bool negative = text.size() > 1 && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (!AllDigits(digits)) {
    error = flag + ": " + Quoted(text) + " is not a whole decimal number" + accepted;
    return std::nullopt;
  }
  uint64_t value = 0;
  // With digits alone in the text, overflow is the one way from_chars can fail:
  // 18446744073709551616 is one past uint64_t and ends in the same message as a value above max.
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (negative || failure != std::errc() || value > max) {
    error = flag + ": " + Quoted(text) + " is out of range" + accepted;
    return std::nullopt;
  }
  return value;
}

// A number of seconds from 0 to max, written as digits with an optional decimal fraction.
std::optional<double> Seconds(const std::string& flag, std::string_view text, double max,
                              std::string& error) {
  const std::string accepted =
      " (accepted: seconds from 0 to " + std::to_string(static_cast<long>(max)) + ", as in 2.5)";
  const bool negative = text.size() > 1 && text.front() == '-';
  const std::string_view number = negative ? text.substr(1) : text;
  const size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  // Without a point, substr(0, npos) takes the whole text and the fraction stands in as 0, so 2
  // passes as 2.5 does. 2. and .5 fail on an empty half, and 1.2.3 fails because its second point
  // falls into the fraction.
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view("0") : number.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) {
    error = flag + ": " + Quoted(text) + " is not a decimal number of seconds" + accepted;
    return std::nullopt;
  }
  double value = 0;
  // from_chars also reads exponents, inf and nan, but the digit checks above have already turned
  // those away.
  const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (negative || failure != std::errc() || value > max) {
    error = flag + ": " + Quoted(text) + " is out of range" + accepted;
    return std::nullopt;
  }
  return value;
}

CommandLine UsageError(const std::string& why, const CLI::App& cli) {
  return {std::nullopt, 2, "wildshift: " + why + "\n\n" + cli.help()};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  Options o;
  CLI::App cli{"Wildshift: race as the right animal for every stretch of the track.", "wildshift"};
  cli.add_flag("--headless", o.headless,
               "Run without a window on the manual clock (1/60 s frames)");
  // Numbers are collected as strings so that CLI11 does no conversion of its own, and WholeNumber
  // and Seconds decide what counts as a number.
  std::string frames, levels, seed, screenshotAt, autoplay;
  CLI::Option* framesFlag =
      cli.add_option("--frames", frames, "Stop after this many frames")->type_name("N");
  CLI::Option* levelsFlag =
      cli.add_option("--levels", levels,
                     "Stop after this many finished levels (races, with --autoplay); headless")
          ->type_name("N");
  CLI::Option* autoplayFlag =
      cli.add_option(
             "--autoplay", autoplay,
             "Let the autoplayer play: perfect, idle, late:<seconds> or random:<probability>")
          ->type_name("POLICY");
  CLI::Option* reportFlag =
      cli.add_option("--report", o.report, "Write one JSON line per finished race to this file")
          ->type_name("FILE");
  CLI::Option* seedFlag =
      cli.add_option("--seed", seed, "Seed of the random source (default: from the clock)")
          ->type_name("N");
  CLI::Option* dataDirFlag =
      cli.add_option("--data-dir", o.dataDir, "Folder for the stored settings and the log")
          ->type_name("DIR");
  CLI::Option* screenshotFlag =
      cli.add_option("--screenshot", o.screenshot,
                     "Write a PNG of the frame at --screenshot-at, then exit; window only")
          ->type_name("FILE");
  CLI::Option* screenshotAtFlag =
      cli.add_option("--screenshot-at", screenshotAt,
                     "Game seconds at which to take the screenshot (default 0)")
          ->type_name("SECONDS");
  CLI::Option* recordFlag =
      cli.add_option("--record", o.record,
                     "Write the seed, the starting stored settings, every frame's clock and every "
                     "input event to this file")
          ->type_name("FILE");
  CLI::Option* replayFlag =
      cli.add_option("--replay", o.replay,
                     "Play a recording back (headless, or in the window to watch); it brings its "
                     "own seed and input")
          ->type_name("FILE");
  // excludes returns the option it was called on, so the whole chain belongs to --replay. CLI11
  // makes the exclusion mutual, and a clash comes out of parse as a ParseError.
  replayFlag->excludes(recordFlag)
      ->excludes(autoplayFlag)
      ->excludes(seedFlag)
      ->excludes(framesFlag)
      ->excludes(levelsFlag)
      ->excludes(screenshotFlag);
  std::string ads;
  CLI::Option* adsFlag =
      cli.add_option(
             "--ads", ads,
             "Ad stand-in for this run: KEY=VALUE[,...] with fill (0-1), latency (MIN-MAX "
             "s), outcome (watch|close|fail), order (normal|reward-after-hide|double-reward)")
          ->type_name("SETTINGS");
  cli.add_flag("--watch-ads", o.watchAds, "The autoplayer accepts every rewarded-video offer");
  cli.add_flag("--spend", o.spend,
               "The autoplayer buys the first upgrade its coins cover on each start page");
  cli.add_flag("--feed", o.feed, "The autoplayer feeds the first hungry animal on each start page");
  std::string now;
  CLI::Option* nowFlag =
      cli.add_option("--now", now,
                     "Local date and time the run starts at, YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM]; it "
                     "runs on with the game's real-time clock")
          ->type_name("TIME");
  // A recording brings the time it started at.
  replayFlag->excludes(nowFlag);
  // An option bound to a vector would take several words after a single flag. expected(1) limits a
  // --pause-at to one, and TakeAll keeps the values of all repeats instead of refusing or dropping
  // them.
  std::vector<std::string> pauses;
  cli.add_option("--pause-at", pauses,
                 "Send the app to the background at SECONDS of game time for AWAY real seconds "
                 "(default 5): SECONDS[:AWAY], repeatable")
      ->type_name("SECONDS[:AWAY]")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  std::string scene;
  CLI::Option* sceneFlag =
      cli.add_option("--scene", scene,
                     "Start in a developer scene instead of the game: item-unlock")
          ->type_name("NAME");
  sceneFlag->excludes(autoplayFlag)
      ->excludes(levelsFlag)
      ->excludes(replayFlag)
      ->excludes(recordFlag);
  // CLI11 reports --help by an exception too, and CallForHelp derives from ParseError, so its
  // handler has to stand first or help would exit with status 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what(), cli);
  }

  std::string error;
  // Whether a flag was given is asked of the option, not of its string: an empty value still
  // counts as given and goes on to be refused.
  auto given = [](const CLI::Option* flag) { return flag->count() > 0; };
  if (given(framesFlag)) {
    const auto value = WholeNumber("--frames", frames, kMaxFrames, error);
    if (!value) return UsageError(error, cli);
    o.frames = static_cast<long>(*value);
  }
  if (given(levelsFlag)) {
    const auto value = WholeNumber("--levels", levels, kMaxLevels, error);
    if (!value) return UsageError(error, cli);
    o.levels = static_cast<int>(*value);
  }
  if (given(seedFlag)) {
    o.seed = WholeNumber("--seed", seed, kMaxSeed, error);
    // The test looks at the optional, not the number, so --seed 0 is accepted as a seed.
    if (!o.seed) return UsageError(error, cli);
  }
  if (given(screenshotAtFlag)) {
    const auto value = Seconds("--screenshot-at", screenshotAt, kMaxScreenshotSeconds, error);
    if (!value) return UsageError(error, cli);
    o.screenshotAt = *value;
  }
  if (given(autoplayFlag)) {
    o.autoplay = AutoplayPolicy::Parse(autoplay, error);
    if (!o.autoplay) return UsageError("--autoplay: " + error, cli);
  }
  if (given(adsFlag)) {
    o.ads = AdsOptions::Parse(ads, error);
    if (!o.ads) return UsageError("--ads: " + error, cli);
  }
  if (given(sceneFlag)) {
    std::string names;
    // The loop runs on after a match so that names lists all the accepted scenes for the message;
    // o.scene still unset afterwards means none matched.
    for (const scenes::NamedScene& named : scenes::kDeveloperScenes) {
      if (named.name == scene) o.scene = named.buildIndex;
      names += (names.empty() ? "" : ", ") + std::string(named.name);
    }
    if (!o.scene)
      return UsageError("--scene: unknown scene " + Quoted(scene) + " (accepted: " + names + ")",
                        cli);
  }
  if (given(nowFlag)) {
    o.now = engine::parseIso8601(now, &error);
    if (!o.now) return UsageError("--now: " + error, cli);
  }
  for (const std::string& text : pauses) {
    const auto pause = PauseAt::Parse(text, error);
    if (!pause) return UsageError("--pause-at: " + error, cli);
    o.pauses.push_back(*pause);
  }
  // An empty name would quietly mean "none" or "the default folder".
  for (const auto& [flag, value, what] : {std::tuple{reportFlag, &o.report, "a file name"},
                                          std::tuple{dataDirFlag, &o.dataDir, "a folder name"},
                                          std::tuple{screenshotFlag, &o.screenshot, "a file name"},
                                          std::tuple{recordFlag, &o.record, "a file name"},
                                          std::tuple{replayFlag, &o.replay, "a file name"}}) {
    if (given(flag) && value->empty()) return UsageError(flag->get_name() + ": needs " + what, cli);
  }

  // Flags that would be taken and then do nothing in the chosen mode.
  if (o.headless && given(screenshotFlag))
    return UsageError("--screenshot needs the window: it cannot be used with --headless", cli);
  // screenshotAt is 0 both by default and when 0 is asked for, so the field cannot show whether
  // the flag was given.
  if (given(screenshotAtFlag) && !given(screenshotFlag))
    return UsageError("--screenshot-at needs --screenshot", cli);
  if (!o.headless && given(levelsFlag))
    return UsageError("--levels needs --headless: the window does not act on it", cli);
  return {o, 0, {}};
}
