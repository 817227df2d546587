// What the ad service needs from the rest of the game, which it may not reach itself: the level
// flow fills it in (game/flow/VideoPayouts.cpp). Every entry may be empty (tests of the service
// alone, a scene without a level flow); the service then logs what it could not do.
//
//   AdGameLink::Get().payouts[RVtype::Revive] = [] { return ContinueTheRace(); };
//
// A payout answers whether it paid: false when what it pays into is not there (no racer, no result
// screen) or not built yet.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/RVtype.h"

struct AdGameLink {
  static AdGameLink& Get();

  // The toast of the level flow.
  std::function<void(const std::string& message)> notify;
  // The pair text "key=value;…" of the game's custom events (the level flow's ParseEventValues).
  std::function<std::string(const std::vector<std::pair<std::string, std::string>>& values)>
      eventValues;
  // The level number the player is on (the level flow's levelCounter).
  std::function<int()> levelCounter;
  // The result screen's claim flag is set and its decline control hidden, before a claim pays.
  std::function<void()> claimPaid;
  // Reloads the game scene (a new level sequence was chosen).
  std::function<void()> restartGame;
  std::map<RVtype, std::function<bool()>> payouts;
};
