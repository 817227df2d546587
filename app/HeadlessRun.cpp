#include <iostream>

#include "app/Runs.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoredKeys.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr long kDefaultFrames = 600;
// With --levels and no --frames: an hour of game time, in case no level is ever finished.
constexpr long kLevelsFrameCap = 60L * 60 * 60;

// Counts finished levels by the stored level number, which grows by one with every level the
// player completes, whatever scene loads happen in between.
class LevelTally {
 public:
  LevelTally() : last_(storedLevel()) {}

  int finished() {
    const int now = storedLevel();
    if (now > last_) finished_ += now - last_;
    last_ = now;
    return finished_;
  }

 private:
  static int storedLevel() { return engine::Prefs::getInt(StoredKeys::LevelCounter, 1); }

  int last_;
  int finished_ = 0;
};

}  // namespace

int runHeadless(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  engine::Log::info("Headless run, seed " + std::to_string(seed) + ", data " + data.string());
  Session session(data);
  engine::Engine engine(std::make_unique<engine::ManualClock>(), seed);
  session.attach(engine);
  LevelTally tally;
  engine.loadSceneNow(scenes::kBootScene);

  const long frames = options.frames.value_or(options.levels ? kLevelsFrameCap : kDefaultFrames);
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) {
    if (options.levels && tally.finished() >= *options.levels) break;
    engine.runFrame();
  }
  engine.quit();
  std::cout << "frames " << engine.time().frameCount << ", game seconds " << engine.time().time
            << ", levels finished " << tally.finished() << ", seed " << seed << '\n';
  return 0;
}
