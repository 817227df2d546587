#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "app/Autoplayer.h"
#include "app/LocalClock.h"
#include "app/RaceRecorder.h"
#include "app/Replay.h"
#include "app/Runs.h"
#include "app/Session.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdMediation.h"
#include "game/ads/MediationAdProvider.h"
#include "game/core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr long kDefaultFrames = 600;
// With --levels and no --frames: an hour of game time, in case no level is ever finished.
constexpr long kLevelsFrameCap = 60L * 60 * 60;
// A race still running after this many game seconds never ends: an `idle` racer held by a branch,
// a fence or a wall waits for a tap that never comes. Eight times the longest race seen to
// end (37 s, in 80 levels of each policy); a person in the window can always tap, so only the
// headless runner gives up.
constexpr double kRaceTimeLimit = 300;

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

// What a lost race and the tap on "try again" do: the attempt counts as failed, the level loads
// again.
void RestartAsLost() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow) return;
  if (flow->isBonusLevel) {
    flow->OnBonusLossIt();
  } else {
    flow->OnLevelFail();
  }
  flow->OnRestartGame();
}

// The ad stand-in as the --ads flag sets it; every full-screen ad ends as its outcome says.
void SetUpAds(engine::Engine& engine, const AdsOptions& ads) {
  engine::AdMediation& sdk = engine.system<engine::AdMediation>();
  sdk.settings().fillRate = ads.fill;
  sdk.settings().minLoadSeconds = ads.minLatency;
  sdk.settings().maxLoadSeconds = ads.maxLatency;
  sdk.settings().rewardOrder = ads.order;
  sdk.setShowPolicy([outcome = ads.outcome](const engine::AdInfo&) { return outcome; });
}

// The app goes to the background for a while of real time and comes back: one frame reports the
// pause, the next (as long as the time away, as no frames run in the background) the return.
void Background(engine::Engine& engine, engine::ManualClock& clock, double away) {
  engine::Log::info("Headless run: to the background for " + std::to_string(away) + " s");
  engine.notifyAppPause(true);
  engine.runFrame();
  clock.setStep(away);
  engine.notifyAppPause(false);
  engine.runFrame();
  clock.setStep(1.0 / 60.0);
}

}  // namespace

int runHeadless(const Options& options, const std::filesystem::path& data, uint64_t seed) {
  engine::Log::info("Headless run, seed " + std::to_string(seed) + ", data " + data.string());
  std::ofstream reportFile;
  if (!options.report.empty()) {
    reportFile.open(options.report, std::ios::trunc);
    if (!reportFile) {
      engine::Log::error("Cannot write the race report to " + options.report);
      std::cerr << "wildshift: cannot write the race report to " << options.report << '\n';
      return 1;
    }
  }

  int refused = 0;
  const std::unique_ptr<Replay> replay =
      Replay::Open(options.record, options.replay, seed, data, refused);
  if (refused) return refused;
  if (replay) seed = replay->seed();

  Session session(data);
  auto manualClock = std::make_unique<engine::ManualClock>();
  engine::ManualClock& manual = *manualClock;
  std::unique_ptr<engine::Clock> clock = std::move(manualClock);
  if (replay) clock = replay->MakeClock(std::move(clock));
  engine::Engine engine(std::move(clock), seed);
  session.attach(engine);
  if (options.now) StartLocalClockAt(engine, *options.now);
  if (replay) replay->Attach(engine, {});
  if (options.ads) SetUpAds(engine, *options.ads);
  std::vector<PauseAt> pauses = options.pauses;
  std::sort(pauses.begin(), pauses.end(),
            [](const PauseAt& a, const PauseAt& b) { return a.at < b.at; });
  size_t nextPause = 0;
  LevelTally tally;
  std::optional<Autoplayer> autoplayer;
  if (options.autoplay) autoplayer.emplace(engine, *options.autoplay, seed);
  if (autoplayer) autoplayer->AcceptVideos(options.watchAds);
  if (autoplayer) autoplayer->Spend(options.spend);
  if (autoplayer) autoplayer->Feed(options.feed);
  std::optional<RaceRecorder> recorder;
  if (options.autoplay || reportFile.is_open())
    recorder.emplace(engine, reportFile.is_open() ? &reportFile : nullptr);
  engine.loadSceneNow(options.scene.value_or(scenes::kBootScene));

  // With the autoplayer a level counts once its race is over, however it ended.
  auto finished = [&] { return autoplayer ? recorder->tally().races : tally.finished(); };
  // A line the report could not take (a full disk) ends the run: what follows would be lost too.
  auto reportLost = [&] { return reportFile.is_open() && !reportFile; };
  // A replay plays every recorded frame.
  const long frames =
      !options.replay.empty()
          ? std::numeric_limits<long>::max()
          : options.frames.value_or(options.levels ? kLevelsFrameCap : kDefaultFrames);
  for (long i = 0; i < frames && !engine.quitRequested() && !reportLost(); ++i) {
    if (options.levels && finished() >= *options.levels) break;
    if (replay && !replay->BeforeFrame()) break;
    if (nextPause < pauses.size() && engine.time().time >= pauses[nextPause].at) {
      Background(engine, manual, pauses[nextPause++].away);
      if (recorder) recorder->AfterFrame();
      continue;
    }
    if (autoplayer) autoplayer->BeforeFrame();
    engine.runFrame();
    if (recorder) recorder->AfterFrame();
    if (recorder && recorder->RunningFor().value_or(0) >= kRaceTimeLimit) {
      recorder->TimeOut();
      RestartAsLost();
    }
  }
  if (recorder) recorder->Flush();
  const bool recorded = !replay || replay->Finish(false);
  engine.quit();
  if (reportFile.is_open()) reportFile.close();

  std::cout << "frames " << engine.time().frameCount << ", game seconds " << engine.time().time
            << ", levels finished " << tally.finished();
  if (recorder) {
    const RaceRecorder::Tally& races = recorder->tally();
    std::cout << ", races " << races.races << " (" << races.wins << " won, " << races.losses
              << " lost, " << races.deaths << " dead, " << races.timeouts << " timed out)";
  }
  if (const engine::Ref<MediationAdProvider> ads = MediationAdProvider::Instance()) {
    const MediationAdProvider::Counts& counts = ads->counts;
    std::cout << ", ads requested " << counts.requested << ", shown " << counts.shown << ", paid "
              << counts.paid << ", failed " << counts.failed;
  }
  std::cout << ", seed " << seed << '\n';
  if (!reportFile) {
    engine::Log::error("Cannot write the race report to " + options.report);
    std::cerr << "wildshift: cannot write the race report to " << options.report
              << "; the run stopped there\n";
    return 1;
  }
  return recorded ? 0 : 1;
}
