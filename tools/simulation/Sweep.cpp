/*
 * Runs playthroughs on a pool of threads and keeps a table of what each one took. The workers of
 * RunSweep draw positions from a shared atomic counter and store each result in the slot of its
 * spec, while the calling thread reports progress and finally joins them. WritePlaythroughs writes
 * the table that LongestFirst reads back to order a later sweep, so the column names in both must
 * agree. Rows and specs are matched by sequence, policy and seed.
 */
#include "tools/simulation/Sweep.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"

namespace {

// A CSV field that may hold commas or quotes.
std::string Quoted(const std::string& text) {
  // Inner quotes are doubled, which Fields undoes: say "hi" is written as "say ""hi""".
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The fields of a CSV line, quoted ones unquoted.
std::vector<std::string> Fields(const std::string& line) {
  // Starts with one field, so an empty line has one empty field and a trailing comma adds another.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Must be tested before the single quote below, which would otherwise end the quoted part at
    // the first of a doubled pair.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

using Key = std::tuple<std::string, std::string, std::string>;  // sequence, policy, seed

// The numbers become text so that they compare directly with the fields of the table, which are
// never parsed.
Key KeyOf(const PlaythroughSpec& spec) {
  return {std::to_string(spec.sequence), spec.policy, std::to_string(spec.seed)};
}

// The race seconds of each playthrough in the table; empty when it cannot be read.
std::map<Key, double> RaceSeconds(std::istream& table) {
  std::map<Key, double> seconds;
  std::string line;
  // A table without even a header is no record, and passes without a warning.
  if (!std::getline(table, line)) return seconds;
  const std::vector<std::string> header = Fields(line);
  const char* names[] = {"sequence", "policy", "seed", "race_seconds"};
  size_t column[4];
  for (size_t i = 0; i < 4; ++i) {
    // Columns are found by name, so their order may change and others may be added.
    column[i] =
        static_cast<size_t>(std::find(header.begin(), header.end(), names[i]) - header.begin());
    if (column[i] == header.size()) {
      engine::Log::warning(std::string("simulate: the last playthroughs.csv has no ") + names[i] +
                           " column; the playthroughs start in the grid's order");
      return seconds;
    }
  }
  // The fewest fields a usable row has: with the columns at 0, 1, 2 and 5 that is 6, which keeps
  // the lookups below in range.
  const size_t width = *std::max_element(std::begin(column), std::end(column)) + 1;
  for (int row = 2; std::getline(table, line); ++row) {
    const std::vector<std::string> fields = Fields(line);
    double value = NAN;
    if (fields.size() >= width) {
      char* end = nullptr;
      value = std::strtod(fields[column[3]].c_str(), &end);
      // The whole field must be a number: an empty one or "12x" is refused.
      if (end == fields[column[3]].c_str() || *end != '\0') value = NAN;
    }
    // Catches short rows and unreadable numbers, both marked NAN, and also a written "nan" or
    // "inf". A NAN let through would break the ordering LongestFirst sorts by.
    if (!std::isfinite(value)) {
      engine::Log::warning("simulate: line " + std::to_string(row) +
                           " of the last playthroughs.csv cannot be read; skipped");
      continue;
    }
    seconds[{fields[column[0]], fields[column[1]], fields[column[2]]}] = value;
  }
  return seconds;
}

}  // namespace

std::vector<PlayedThrough> RunSweep(const std::vector<PlaythroughSpec>& specs,
                                    const std::vector<size_t>& order,
                                    const std::filesystem::path& game,
                                    const std::filesystem::path& out, int jobs,
                                    const std::function<void(const SweepProgress&)>& onProgress) {
  std::vector<PlayedThrough> sweep(specs.size());
  // The next position to hand out. Each worker stops on drawing one past the end, so the counter
  // finishes above specs.size().
  std::atomic<size_t> next{0};
  std::mutex doneMutex;
  std::condition_variable doneChanged;
  size_t done = 0;  // under doneMutex
  SweepCounters counters;
  SeedStores stores;
  std::atomic<long> gaveUp{0};  // levels a player who gave up will never play
  auto work = [&] {
    for (size_t k = next++; k < specs.size(); k = next++) {
      const size_t i = order.empty() ? k : order[k];
      // No lock is needed here, as each index belongs to one worker; an index repeated in order
      // would break that.
      sweep[i].spec = specs[i];
      // Names must differ between specs, because RunPlaythrough empties its folder first.
      sweep[i].result =
          RunPlaythrough(specs[i], game, out / "runs" / specs[i].Name(), stores, counters);
      // With 80 levels wanted and 12 won this adds 68, so every finished playthrough settles its
      // full 80. It comes before done is raised, so the last progress report includes it.
      gaveUp += specs[i].levels - sweep[i].result.won;
      {
        // Changing done under the mutex keeps the waiting thread from missing it between checking
        // the count and falling asleep.
        const std::lock_guard<std::mutex> lock(doneMutex);
        ++done;
      }
      doneChanged.notify_one();
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
  // Progress comes every quarter second, but the sweep ends as soon as its last playthrough does:
  // a plain sleep between looks would add up to a quarter second to every sweep's wall time.
  for (size_t finished = 0;;) {
    // Reports before testing for the end, so the final state is reported too, even for an empty
    // sweep. The lock is not held here, so a slow callback does not hold up the workers.
    if (onProgress) onProgress({finished, counters.races.load(), counters.won + gaveUp});
    if (finished == specs.size()) break;
    std::unique_lock<std::mutex> lock(doneMutex);
    doneChanged.wait_for(lock, std::chrono::milliseconds(250),
                         [&] { return done == specs.size(); });
    finished = done;
  }
  // The workers use the locals above by reference and fill sweep, so they must end before it is
  // returned.
  for (std::thread& worker : workers) worker.join();
  return sweep;
}

void WritePlaythroughs(const std::vector<PlayedThrough>& sweep, std::ostream& csv) {
  csv << "sequence,policy,seed,races,won_levels,race_seconds,wall_seconds,cpu_seconds,ending\n";
  for (const PlayedThrough& played : sweep) {
    double seconds = 0;
    for (const auto& race : played.result.races) seconds += race.value("seconds", 0.0);
    // The race seconds are rounded to whole ones, so close playthroughs may tie in LongestFirst.
    csv << played.spec.sequence << ',' << played.spec.policy << ',' << played.spec.seed << ','
        << played.result.races.size() << ',' << played.result.won << ',' << std::lround(seconds)
        << ',' << Fixed(played.result.wallSeconds) << ',' << Fixed(played.result.cpuSeconds) << ','
        << Quoted(played.result.ending) << '\n';
  }
}

std::vector<size_t> LongestFirst(const std::vector<PlaythroughSpec>& specs, std::istream& last) {
  const std::map<Key, double> recorded = RaceSeconds(last);
  std::vector<double> seconds;
  for (const PlaythroughSpec& spec : specs) {
    const auto it = recorded.find(KeyOf(spec));
    // Infinity sorts a spec without a record ahead of every recorded time.
    seconds.push_back(it == recorded.end() ? INFINITY : it->second);
  }
  std::vector<size_t> order(specs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices and leaves specs alone: seconds of 40, infinity and 90 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return seconds[a] > seconds[b]; });
  return order;
}
