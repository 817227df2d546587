/*
 * Reports each level start, win and loss twice, to the analytics suite and to the custom-event
 * service, and runs the in-app review as a routine. The three level methods share MissionLevel for
 * the suite's record and ReportProgress for the event and the log line. The review routine and its
 * callbacks meet through member flags: a callback sets one, and the routine waits on it.
 */
#include "game/analytics/VornSuiteAnalytics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/services/ProductEvents.h"

namespace {

using Level = engine::AnalyticsSuite::Level;
using Progression = engine::ProductEvents::Progression;

Level MissionLevel(int number, int attemptNum) {
  Level level;
  level.level = number;
  level.attempt = attemptNum;
  level.missionType = "Level";
  level.missionName = "Level";
  return level;
}

}  // namespace

void VornSuiteAnalytics::start() {
  engine().system<engine::ProductEvents>().initialize();
}

void VornSuiteAnalytics::LevelStart(int level, int attemptNum, std::optional<int>) {
  engine().system<engine::AnalyticsSuite>().levelStart(MissionLevel(level, attemptNum));
  ReportProgress(Progression::started, "LevelStart", level, attemptNum);
}

void VornSuiteAnalytics::LevelComplete(int level, int attemptNum, std::optional<int>,
                                       const std::optional<Reward>&) {
  engine().system<engine::AnalyticsSuite>().levelComplete(MissionLevel(level, attemptNum));
  ReportProgress(Progression::completed, "LevelComplete", level, attemptNum);
}

void VornSuiteAnalytics::LevelFail(int level, int attemptNum, std::optional<int>) {
  engine().system<engine::AnalyticsSuite>().levelFail(MissionLevel(level, attemptNum));
  ReportProgress(Progression::failed, "LevelFail", level, attemptNum);
}

// The custom-event service's progression event and the log line that follow each level report.
void VornSuiteAnalytics::ReportProgress(engine::ProductEvents::Progression status,
                                        const char* report, int level, int attemptNum) {
  engine().system<engine::ProductEvents>().progressionEvent(status, "Level",
                                                            "Level_" + std::to_string(level));
  engine::Log::info(std::string("VornSuite--->") + report + ":" + std::to_string(level) +
                    " attempts=" + std::to_string(attemptNum));
}

engine::Routine VornSuiteAnalytics::RequestReviews() {
  // A call during a running review ends here, because both would share the same flags and
  // reviewInfo_.
  if (reviewing_) co_return;
  reviewing_ = true;
  // Cleared before the request goes out: a true left by an earlier review would let the wait below
  // pass at once.
  answered_ = false;
  reviewService_ = &engine().system<engine::ReviewService>();
  // The answers come later, perhaps after this component is gone: they reach it through a weak
  // reference, never through the routine's frame.
  const engine::Ref<VornSuiteAnalytics> self(this);
  reviewService_->requestReviewFlow(
      [self](std::optional<engine::ReviewService::ReviewInfo> answer, const std::string&) {
        if (!self) return;
        self->reviewInfo_ = answer;
        self->answered_ = true;
      });
  co_await engine::WaitUntil{[this] { return answered_; }};
  if (reviewInfo_) {
    // Cleared before the launch, so that a callback run inside launchReviewFlow is not overwritten
    // and the wait still ends.
    flowEnded_ = false;
    reviewService_->launchReviewFlow(*reviewInfo_, [self] {
      if (self) self->flowEnded_ = true;
    });
    co_await engine::WaitUntil{[this] { return flowEnded_; }};
    reviewInfo_.reset();
  }
  // Also reached when the answer was empty, so a refused request does not block the next one.
  reviewing_ = false;
}
