/*
 * Plays a review flow in two steps: a request hands out numbered information, and a launch uses it
 * up. Answers go through ServiceQueue, so callbacks run after the call has returned, and the ids
 * in unusedInfos_ tie the two steps together.
 */
#include "engine/services/ReviewService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/ServiceQueue.h"

namespace engine {

void ReviewService::requestReviewFlow(RequestDone done) {
  ++requests_;
  engine_.system<AnalyticsLog>().record("review", "request");
  std::optional<ReviewInfo> info;
  std::string error;
  if (settings_.requestError) {
    error = *settings_.requestError;
  } else {
    info = ReviewInfo{++lastInfo_};
    unusedInfos_.insert(info->id);
  }
  engine_.system<ServiceQueue>().after(settings_.answerSeconds,
                                       [done = std::move(done), info, error] {
                                         if (done) done(info, error);
                                       });
}

void ReviewService::launchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
  ServiceQueue& queue = engine_.system<ServiceQueue>();
  // The erase both checks the id and uses it up. A second launch with the same id still gets its
  // done callback but is not counted.
  if (unusedInfos_.erase(info.id) == 0) {
    Log::warning("Review: launch with review information that was not given or is used up");
    queue.after(0, [done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  // Tested before the count goes up: with promptEvery 3, launches 0, 3 and 6 show the prompt.
  // Values of 1 or less show it each time and keep zero out of the modulo.
  const bool shown = settings_.promptEvery <= 1 || launches_ % settings_.promptEvery == 0;
  ++launches_;
  engine_.system<AnalyticsLog>().record("review", "launch", {{"prompt_shown", shown}});
  if (!shown) {
    queue.after(0, [done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  ++promptsShown_;
  promptShowing_ = true;
  queue.after(settings_.flowSeconds, [this, done = std::move(done)] {
    promptShowing_ = false;
    if (done) done();
  });
}

}  // namespace engine
