#include "app/Options.h"

#include <iostream>

#include <CLI/CLI.hpp>

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
  Options o;
  CLI::App cli{"Wildshift: race as the right animal for every stretch of the track.", "wildshift"};
  cli.add_flag("--headless", o.headless,
               "Run without a window on the manual clock (1/60 s frames)");
  cli.add_option("--frames", o.frames, "Stop after this many frames")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--levels", o.levels,
                 "Stop after this many finished levels (races, with --autoplay)")
      ->check(CLI::NonNegativeNumber);
  std::string autoplay;
  cli.add_option("--autoplay", autoplay,
                 "Let the autoplayer play: perfect, idle, late:<seconds> or random:<probability>");
  cli.add_option("--report", o.report, "Write one JSON line per finished race to this file");
  cli.add_option("--seed", o.seed, "Seed of the random source (default: from the clock)");
  cli.add_option("--data-dir", o.dataDir, "Folder for the stored settings and the log");
  cli.add_option("--screenshot", o.screenshot,
                 "Write a PNG of the frame at --screenshot-at, then exit");
  cli.add_option("--screenshot-at", o.screenshotAt, "Game seconds at which to take the screenshot")
      ->check(CLI::NonNegativeNumber);
  std::string ads;
  cli.add_option("--ads", ads,
                 "Ad stand-in for this run: KEY=VALUE[,...] with fill (0-1), latency (MIN-MAX s), "
                 "outcome (watch|close|fail), order (normal|reward-after-hide|double-reward)");
  cli.add_flag("--watch-ads", o.watchAds, "The autoplayer accepts every rewarded-video offer");
  std::vector<std::string> pauses;
  cli.add_option("--pause-at", pauses,
                 "Send the app to the background at SECONDS of game time for AWAY real seconds "
                 "(default 5): SECONDS[:AWAY], repeatable")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    exitCode = 0;
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "wildshift: " << e.what() << "\n\n" << cli.help();
    exitCode = 2;
    return std::nullopt;
  }
  if (!autoplay.empty()) {
    std::string error;
    o.autoplay = AutoplayPolicy::Parse(autoplay, error);
    if (!o.autoplay) {
      std::cerr << "wildshift: --autoplay: " << error << "\n\n" << cli.help();
      exitCode = 2;
      return std::nullopt;
    }
  }
  auto bad = [&](const std::string& flag, const std::string& error) {
    std::cerr << "wildshift: " << flag << ": " << error << "\n\n" << cli.help();
    exitCode = 2;
    return std::nullopt;
  };
  if (!ads.empty()) {
    std::string error;
    o.ads = AdsOptions::Parse(ads, error);
    if (!o.ads) return bad("--ads", error);
  }
  for (const std::string& text : pauses) {
    std::string error;
    const auto pause = PauseAt::Parse(text, error);
    if (!pause) return bad("--pause-at", error);
    o.pauses.push_back(*pause);
  }
  exitCode = 0;
  return o;
}
