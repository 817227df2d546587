// Runs the playthroughs of a sweep, jobs at a time, each in its own game process and data folder
// (out/runs/<name>), and hands back their results in the order given. A sweep lasts as long as
// its longest playthrough at the least, and a long one started last runs on alone while the other
// jobs idle, so the playthroughs start longest first as far as the last sweep into the same folder
// tells (its playthroughs.csv):
//   std::ifstream last(out / "playthroughs.csv");
//   RunSweep(specs, LongestFirst(specs, last), game, out, jobs, onProgress);
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <vector>

#include "tools/simulation/Summary.h"

struct SweepProgress {
  size_t done = 0;   // playthroughs finished
  long races = 0;    // race lines read so far
  long settled = 0;  // levels won, or given up on with all that would have followed
};

// order: the indices of specs in the order to start them, each once; empty for the grid's order.
// onProgress is called about four times a second from the calling thread, and once at the end.
std::vector<PlayedThrough> RunSweep(const std::vector<PlaythroughSpec>& specs,
                                    const std::vector<size_t>& order,
                                    const std::filesystem::path& game,
                                    const std::filesystem::path& out, int jobs,
                                    const std::function<void(const SweepProgress&)>& onProgress);

// playthroughs.csv, one row per playthrough:
//   sequence,policy,seed,races,won_levels,race_seconds,wall_seconds,cpu_seconds,ending
// race_seconds: game seconds raced, bonus courses included (the same on every run of the grid);
// wall_seconds: real time of the playthrough; cpu_seconds: its game process's user and system
// time (both vary from run to run, and grow with the jobs run beside it).
void WritePlaythroughs(const std::vector<PlayedThrough>& sweep, std::ostream& csv);

// The order to start specs in: those the table (an earlier playthroughs.csv) lacks first, as they
// may be long, then by the race seconds they took there, longest first; ties keep the grid's
// order. An empty table is no record; a table or row that cannot be read is logged and skipped.
std::vector<size_t> LongestFirst(const std::vector<PlaythroughSpec>& specs, std::istream& last);
