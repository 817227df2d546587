/*
 * Turns the race lines of a sweep into the designer's CSV table. WriteSummary groups the
 * playthroughs by sequence and policy, and Tally folds the races of each, in the order they were
 * run, into one Row per level. Rows hold only sums, counts and raw seconds, so further seeds can
 * be added to them; rates, means and the percentile are worked out as a row is written. The
 * segments of a race line tell where a race was lost or the racer died.
 */
#include "tools/simulation/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using Json = nlohmann::ordered_json;

// Counts by name, written most frequent first (then by name).
class Counts {
 public:
  // An empty name counts nothing, so Tally can pass on the cause of death of a race nobody died
  // in.
  void Add(const std::string& name) {
    if (!name.empty()) ++counts_[name];
  }
  std::string Text() const {
    std::vector<std::pair<std::string, int>> sorted(counts_.begin(), counts_.end());
    // The map hands over names in ascending order and the stable sort keeps that order among equal
    // counts: A 1, B 3, C 1 becomes "B:3 A:1 C:1".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [name, count] : sorted)
      text += (text.empty() ? "" : " ") + name + ":" + std::to_string(count);
    return text;
  }

 private:
  std::map<std::string, int> counts_;
};

// Totals of one level. stars adds up over wins and earned over attempts, while balance and
// reachSeconds grow once per player, so each needs its own divisor when written.
struct Row {
  int players = 0;
  int attempts = 0;
  int wins = 0;
  std::vector<double> seconds;
  double stars = 0;
  double earned = 0;
  double balance = 0;
  int falls = 0;
  Counts deaths;
  Counts lostAt;
  int gaveUp = 0;
  double reachSeconds = 0;
};

// The result refers into race, which must outlive it, or to the static empty array when the line
// has no segment list.
const Json& Segments(const Json& race) {
  static const Json none = Json::array();
  const auto it = race.find("segments");
  return it != race.end() && it->is_array() ? *it : none;
}

// A field that is missing or not a string reads as empty, which callers take as a segment not
// crossed.
std::string Field(const Json& segment, const char* name) {
  const auto it = segment.find(name);
  return it != segment.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Where a fatal race ended: between the middle of the last segment the racer got halfway through
// and the middle of the next, named "Last>Next" ("Leopard" when it never got halfway through the
// first, "Last>finish" after the last).
std::string DiedIn(const Json& race) {
  std::string last;
  for (const Json& segment : Segments(race)) {
    const std::string built = Field(segment, "built");
    // The first uncrossed segment ends the walk: with Bird and Leopard crossed and Horse not, the
    // result is "Leopard>Horse".
    if (Field(segment, "crossed").empty()) return last.empty() ? built : last + ">" + built;
    last = built;
  }
  return last.empty() ? "finish" : last + ">finish";
}

std::string DeathCause(const Json& race) {
  return race.value("result", "") == "dead" ? DiedIn(race) : std::string();
}

// A wrong creature outranks a death: a racer who crossed the second segment wrong and died in the
// fifth is charged to the second.
std::string WhereLost(const Json& race) {
  for (const Json& segment : Segments(race)) {
    const std::string crossed = Field(segment, "crossed");
    if (!crossed.empty() && crossed != Field(segment, "built")) return Field(segment, "built");
  }
  return race.value("result", "") == "dead" ? DiedIn(race) : "pace";
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

double Percentile90(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Ranks count from one: 12 values give ceil(10.8) = 11, so the value at index 10.
  const auto rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(values.size())));
  return values[std::max<size_t>(rank, 1) - 1];
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Adds one playthrough to the rows of its sequence and policy, by level.
void Tally(const PlayedThrough& played, std::map<int, Row>& rows) {
  std::map<int, double> reachedAt;  // level: race seconds before its first attempt
  std::map<int, int> lastGold;
  double playedSeconds = 0;
  int gold = 0;
  for (const Json& race : played.result.races) {
    const double seconds = race.value("seconds", 0.0);
    // A line without a balance keeps the previous one, so the attempt earns nothing.
    const int goldAfter = race.value("gold", gold);
    if (race.value("bonus", false)) {
      playedSeconds += seconds;
      // The balance moves on too, or the coins of the bonus course would be credited to the next
      // attempt.
      gold = goldAfter;
      continue;
    }
    const int level = race.value("levelCounter", 0);
    Row& row = rows[level];
    // emplace succeeds only on the first attempt at a level, so retries neither count the player
    // again nor move the time of arrival.
    if (reachedAt.emplace(level, playedSeconds).second) ++row.players;
    ++row.attempts;
    const bool won = race.value("result", "") == "win";
    if (won) {
      ++row.wins;
      const auto stars = race.find("stars");
      if (stars != race.end() && stars->is_number()) row.stars += stars->get<double>();
    } else {
      row.lostAt.Add(WhereLost(race));
    }
    row.seconds.push_back(seconds);
    // gold is still the balance before this race: going from 100 to 130 adds 30. It must be
    // updated after this line.
    row.earned += goldAfter - gold;
    row.falls += race.value("falls", 0);
    row.deaths.Add(DeathCause(race));
    lastGold[level] = goldAfter;
    playedSeconds += seconds;
    gold = goldAfter;
  }
  // Added after the loop, so each player counts once per level however many attempts it took;
  // lastGold holds the balance after the last of them.
  for (const auto& [level, before] : reachedAt) rows[level].reachSeconds += before;
  for (const auto& [level, after] : lastGold) rows[level].balance += after;
  const std::string& ending = played.result.ending;
  // Matches the wording PlaythroughRules::Take gives the ending, so the two must change together.
  // Take ends the playthrough on the losing try, which makes the last race the one at the
  // abandoned level.
  if (ending.rfind("gave up", 0) == 0 && !played.result.races.empty())
    ++rows[played.result.races.back().value("levelCounter", 0)].gaveUp;
}

}  // namespace

void WriteSummary(const std::vector<PlayedThrough>& sweep, std::ostream& csv) {
  csv << "sequence,policy,level,players,attempts,wins,win_rate,mean_seconds,p90_seconds,"
         "mean_stars,coins_earned,balance,falls,deaths_by_cause,lost_at,gave_up,reach_seconds\n";
  // Sequence and policy in the order the grid names them.
  std::vector<std::pair<int, std::string>> order;
  std::map<std::pair<int, std::string>, std::map<int, Row>> tables;
  for (const PlayedThrough& played : sweep) {
    const std::pair<int, std::string> key{played.spec.sequence, played.spec.policy};
    // Must come before tables[key] below, which inserts the key.
    if (!tables.count(key)) order.push_back(key);
    Tally(played, tables[key]);
  }
  for (const auto& key : order) {
    for (const auto& [level, row] : tables[key]) {
      // At least one, against division by zero, and a double, so that 3 wins in 4 attempts give
      // 0.750 and not 0.
      const double players = std::max(1, row.players);
      const double attempts = std::max(1, row.attempts);
      csv << key.first << ',' << key.second << ',' << level << ',' << row.players << ','
          << row.attempts << ',' << row.wins << ',' << Number(row.wins / attempts) << ','
          << Number(Mean(row.seconds)) << ',' << Number(Percentile90(row.seconds)) << ','
          << (row.wins ? Number(row.stars / row.wins) : "") << ',' << Number(row.earned / attempts)
          << ',' << Number(row.balance / players) << ',' << row.falls << ',' << row.deaths.Text()
          << ',' << row.lostAt.Text() << ',' << row.gaveUp << ','
          << Number(row.reachSeconds / players) << '\n';
    }
  }
}
