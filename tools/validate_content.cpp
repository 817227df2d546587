// Checks the authored content under an asset root against every rule the game relies on, and
// prints how far a perfect run beats the opponents on each sequence.
//   validate_content [ASSET_DIR]      (default ./assets)
// Exit status 0 when the content is sound, 1 with one line per fault otherwise.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/content/ContentSet.h"
#include "game/content/ContentValidator.h"
#include "game/content/RaceEstimate.h"

namespace {

// Seconds between the opponent's mean and quickest reaction: 0.75 to 2 seconds, drawn evenly.
constexpr double kMeanReaction = 1.375;

void PrintMargins(const ContentSet& content) {
  const auto* player = content.tuning ? content.tuning->Find("player") : nullptr;
  if (!player) return;
  const RaceEstimate estimate(content.segments);
  const auto perfect = RaceEstimate::FromTuning(*player, 0.0);
  std::printf("Lead of a perfect run over the better opponent (fully upgraded):\n");
  for (const auto& sequence : content.sequences) {
    double quickMin = 1e9, quickSum = 0, meanMin = 1e9, meanSum = 0, length = 0;
    for (const auto& level : sequence.value._Levels) {
      const double best = estimate.PerfectTime(level, perfect);
      double quick = 1e9, mean = 1e9;
      for (const char* name : {"enemy1", "enemy2"}) {
        const auto* enemy = content.tuning->Find(name);
        if (!enemy) continue;
        const auto speeds = RaceEstimate::FromTuning(*enemy, ContentValidator::kOpponentUpgrade);
        quick = std::min(quick,
                         estimate.OpponentTime(level, speeds, ContentValidator::kQuickestReaction));
        mean = std::min(mean, estimate.OpponentTime(level, speeds, kMeanReaction));
      }
      quickMin = std::min(quickMin, quick - best);
      meanMin = std::min(meanMin, mean - best);
      quickSum += quick - best;
      meanSum += mean - best;
      length += best;
    }
    const double levels = std::max<double>(1, sequence.value._Levels.size());
    std::printf(
        "  %s: quickest reaction %.2f s least, %.2f s mean; mean reaction %.2f s least, "
        "%.2f s mean; perfect run %.1f s mean\n",
        sequence.name.c_str(), quickMin, quickSum / levels, meanMin, meanSum / levels,
        length / levels);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string_view(argv[1]).rfind('-', 0) == 0)) {
    std::fprintf(stderr, "usage: validate_content [ASSET_DIR]\n");
    return 2;
  }
  const std::filesystem::path assetRoot = argc == 2 ? argv[1] : "assets";
  const ContentSet content = ContentSet::Load(assetRoot);
  std::vector<std::string> faults = content.loadFaults;
  for (std::string& fault : ContentValidator::Check(content)) faults.push_back(std::move(fault));
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  if (!faults.empty()) {
    std::printf("%zu faults\n", faults.size());
    return 1;
  }
  std::printf("Content is sound: %zu sequences, %zu bonus courses, %zu props.\n",
              content.sequences.size(), content.bonusCourses.size(), content.props.size());
  PrintMargins(content);
  return 0;
}
