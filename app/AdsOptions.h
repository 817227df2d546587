// What the ad flags of a headless run ask of the ad mediation stand-in: --ads KEY=VALUE[,…]
// (fill 0–1, latency MIN-MAX seconds, outcome watch|close|fail, order
// normal|reward-after-hide|double-reward) and --pause-at SECONDS[:AWAY], which sends the app to the
// background at a game time for AWAY real seconds (5 by default).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdTypes.h"

struct AdsOptions {
  float fill = 1;
  double minLatency = 0.3;
  double maxLatency = 1.5;
  engine::ShowOutcome outcome = engine::ShowOutcome::watch;
  engine::RewardOrder order = engine::RewardOrder::normal;

  // The settings a text names; nullopt, with the reason in error, for a bad key or value.
  static std::optional<AdsOptions> Parse(std::string_view text, std::string& error);
};

struct PauseAt {
  double at = 0;    // game seconds
  double away = 5;  // real seconds in the background

  static std::optional<PauseAt> Parse(std::string_view text, std::string& error);
};
