// The table a level designer reads after a sweep: one row per sequence, policy and level, over
// every seed that reached the level. Bonus courses count towards play time only.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/simulation/Playthrough.h"

struct PlayedThrough {
  PlaythroughSpec spec;
  PlaythroughResult result;
};

// The columns, in order:
//   sequence, policy, level
//   players        playthroughs that reached the level
//   attempts, wins, win_rate
//   mean_seconds, p90_seconds   race seconds over every attempt (nearest-rank 90th percentile)
//   mean_stars     over the won attempts, empty when none was won
//   coins_earned   mean change of the stored balance over an attempt (nothing is spent yet)
//   balance        mean stored balance after the player's last attempt at the level
//   falls          falls of the racer over every attempt
//   deaths_by_cause  races ended by a death, by where: "Bird>Leopard" between the middle of the
//                  Bird segment, the last the racer got halfway through, and the middle of the
//                  Leopard one after it (the race report says no more precisely)
//   lost_at        lost or fatal attempts by the segment that cost them: the first one crossed
//                  with the wrong creature, else where the racer died; "pace" when every segment
//                  was crossed right and the race was still lost
//   gave_up        players who stopped trying at this level
//   reach_seconds  mean race seconds played before the first attempt at the level
// Lists are "Name:count" pairs, most frequent first, separated by spaces.
void WriteSummary(const std::vector<PlayedThrough>& sweep, std::ostream& csv);
