// The funnel of one or more analytics records (analytics.ndjson files from players' data
// folders): per level the starts, completions, failures, completion rate and mean attempts; per
// rewarded placement the videos started and completed and the share that paid; interstitials
// shown; coins spent by purchase.
//   analytics_report [--format table|csv] FILE...
// Lines that are not analytics records (a torn line, another file) are counted and skipped.
// Exit status 0, or 2 for a bad command line or a file that cannot be read.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Adds up analytics events from one or more files into a single Funnel and prints it as a table or
// as CSV. main checks the whole command line first, then Read takes each file line by line, drops
// what is not a usable record and passes the rest to Count, which raises the matching counters.
// Rates are worked out only at printing time, through Share, so the Funnel holds plain counts that
// can grow from file to file.
struct LevelCounts {
  int starts = 0, completes = 0, fails = 0;
};
// The counts come from different events: starts and paid from the suite service, completes from
// design events. The printed share is paid over starts, so completes does not enter into it.
struct PlacementCounts {
  int starts = 0, completes = 0, paid = 0;
};
// The maps are ordered, which makes the output order independent of the order of files and lines:
// levels by number, names by their characters.
struct Funnel {
  std::map<int, LevelCounts> levels;
  std::map<std::string, PlacementCounts> placements;
  int interstitials = 0;
  std::map<std::string, long long> coinsSpent;
  long long badLines = 0;
};

// "RV_Complete:<placement>:LevelSquence_…": the placement of a design event's text.
std::string PlacementOf(const std::string& designEvent) {
  // In "RV_Complete:DoubleCoins:LevelSquence_1:1" the colons are at 11 and 23, so 11 characters
  // are taken from position 12: "DoubleCoins". Without a second colon the rest of the text is the
  // placement, and without a first the result is empty.
  const auto first = designEvent.find(':');
  if (first == std::string::npos) return {};
  const auto second = designEvent.find(':', first + 1);
  return designEvent.substr(first + 1,
                            second == std::string::npos ? std::string::npos : second - first - 1);
}

// Expects an object whose service and event are strings, which Read checks beforehand. An event it
// does not know changes nothing and is not counted as a bad line.
void Count(const nlohmann::json& record, Funnel& funnel) {
  const std::string service = record.value("service", "");
  const std::string event = record.value("event", "");
  if (service == "suite") {
    const auto level = record.find("level");
    // A level event without a whole-number level is left out of the counts. Without this check it
    // could not be given a key in the map.
    const bool numbered = level != record.end() && level->is_number_integer();
    if (event == "level_start" && numbered) ++funnel.levels[level->get<int>()].starts;
    if (event == "level_complete" && numbered) ++funnel.levels[level->get<int>()].completes;
    if (event == "level_fail" && numbered) ++funnel.levels[level->get<int>()].fails;
    if (event == "rewarded_video_start") ++funnel.placements[record.value("placement", "")].starts;
    if (event == "rewarded_video_collect") ++funnel.placements[record.value("placement", "")].paid;
    if (event == "interstitial_show") ++funnel.interstitials;
    if (event == "economy")
      for (const auto& item : record.value("spent", nlohmann::json::array()))
        if (item.is_object() && item.value("amount", nlohmann::json()).is_number_integer())
          funnel.coinsSpent[record.value("purchase_name", "")] += item["amount"].get<long long>();
  } else if (service == "design_events" && event == "design") {
    const std::string text = record.value("event_id", "");
    // The colon in the prefix guarantees that PlacementOf finds its first separator.
    if (text.starts_with("RV_Complete:")) ++funnel.placements[PlacementOf(text)].completes;
  }
}

// Adds to what the funnel already holds, so calls for several files build one report. Bad lines do
// not make it fail; a file that cannot be opened does.
bool Read(const char* path, Funnel& funnel) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "analytics_report: cannot read %s\n", path);
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a line that does not parse comes back as a discarded value. An
    // empty line does too, and so counts as bad.
    const auto record = nlohmann::json::parse(line, nullptr, false);
    // The order matters: the record is const, and looking up a missing key with [] is not allowed
    // there, so contains has to come first.
    if (record.is_discarded() || !record.is_object() || !record.contains("service") ||
        !record.contains("event") || !record["service"].is_string() ||
        !record["event"].is_string()) {
      ++funnel.badLines;
      continue;
    }
    Count(record, funnel);
  }
  return true;
}

// Also serves for mean attempts, where the result may exceed 1: 3 starts over 2 completions give
// 1.5. The cast prevents integer division, and a whole of 0 gives 0.
double Share(int part, int whole) {
  return whole > 0 ? static_cast<double>(part) / whole : 0;
}

void PrintTable(const Funnel& f) {
  std::printf("%-8s %8s %9s %7s %10s %13s\n", "level", "starts", "completes", "fails", "completion",
              "mean attempts");
  for (const auto& [level, c] : f.levels)
    std::printf("%-8d %8d %9d %7d %9.1f%% %13.2f\n", level, c.starts, c.completes, c.fails,
                100 * Share(c.completes, c.starts), c.completes ? Share(c.starts, c.completes) : 0);
  std::printf("\n%-24s %8s %9s %10s\n", "rewarded placement", "starts", "completes", "paid share");
  for (const auto& [placement, c] : f.placements)
    std::printf("%-24s %8d %9d %9.1f%%\n", placement.c_str(), c.starts, c.completes,
                100 * Share(c.paid, c.starts));
  std::printf("\ninterstitials shown: %d\n", f.interstitials);
  std::printf("\n%-24s %12s\n", "purchase", "coins spent");
  for (const auto& [name, coins] : f.coinsSpent) std::printf("%-24s %12lld\n", name.c_str(), coins);
  std::printf("\nbad lines skipped: %lld\n", f.badLines);
}

// Rows of all sections share the eight header columns and leave empty what does not apply. The
// interstitial and bad line totals stand in the starts column. The rate is completes over starts
// for a level, but paid over starts for a placement.
void PrintCsv(const Funnel& f) {
  std::printf("section,key,starts,completes,fails,rate,mean_attempts,coins\n");
  for (const auto& [level, c] : f.levels)
    std::printf("level,%d,%d,%d,%d,%.4f,%.4f,\n", level, c.starts, c.completes, c.fails,
                Share(c.completes, c.starts), c.completes ? Share(c.starts, c.completes) : 0);
  for (const auto& [placement, c] : f.placements)
    std::printf("rewarded,\"%s\",%d,%d,,%.4f,,\n", placement.c_str(), c.starts, c.completes,
                Share(c.paid, c.starts));
  std::printf("interstitials,shown,%d,,,,,\n", f.interstitials);
  for (const auto& [name, coins] : f.coinsSpent)
    std::printf("purchase,\"%s\",,,,,,%lld\n", name.c_str(), coins);
  std::printf("bad_lines,skipped,%lld,,,,,\n", f.badLines);
}

int Usage() {
  std::fprintf(stderr, "usage: analytics_report [--format table|csv] FILE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool csv = false;
  std::vector<const char*> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--format") {
      // Steps on to the option's value, so the loop does not take it for a file. Reaching argc
      // means the value is missing.
      if (++i == argc) return Usage();
      const std::string format = argv[i];
      if (format != "csv" && format != "table") return Usage();
      csv = format == "csv";
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return Usage();
  Funnel funnel;
  // All files are read before anything is printed, so an unreadable one leaves no partial report
  // on standard output.
  for (const char* file : files)
    if (!Read(file, funnel)) return 2;
  csv ? PrintCsv(funnel) : PrintTable(funnel);
  return 0;
}
