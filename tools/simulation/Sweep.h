// Runs the playthroughs of a sweep, jobs at a time, each in its own game process and data folder
// (out/runs/<name>), and hands back their results in the order given.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <vector>

#include "tools/simulation/Summary.h"

struct SweepProgress {
  size_t done = 0;   // playthroughs finished
  long races = 0;    // race lines read so far
  long settled = 0;  // levels won, or given up on with all that would have followed
};

// onProgress is called about four times a second from the calling thread, and once at the end.
std::vector<PlayedThrough> RunSweep(const std::vector<PlaythroughSpec>& specs,
                                    const std::filesystem::path& game,
                                    const std::filesystem::path& out, int jobs,
                                    const std::function<void(const SweepProgress&)>& onProgress);
