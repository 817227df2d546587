/*
 * Drives the review prompt flow and the crash reporter, which both answer through callbacks in a
 * later frame, not inside the call. Frames therefore have to run between a request and the check
 * of its answer. A review takes two steps, a request that yields information and a launch that
 * uses it up. The crash reporter records lines and errors only after start() and keeps a limited
 * number of each.
 */
#include "engine/services/ReviewService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/CrashReporting.h"

namespace engine {
namespace {

class ReviewServiceTest : public ::testing::Test {
 protected:
  // One request, then a launch with what it answered; true when the flow ran to its end.
  bool requestAndLaunch() {
    bool ended = false;
    review.requestReviewFlow(
        [&](std::optional<ReviewService::ReviewInfo> info, const std::string&) {
          // Launching from inside the answer chains both steps, so the single loop below waits for
          // the whole flow.
          if (info) review.launchReviewFlow(*info, [&] { ended = true; });
        });
    // The frame limit makes a flow that never ends return false instead of hanging the test.
    for (int i = 0; i < 300 && !ended; ++i) engine.runFrame();
    return ended;
  }

  Engine engine;
  ReviewService& review = engine.system<ReviewService>();
};

TEST_F(ReviewServiceTest, ThePromptShowsAtMostOncePerSoManyLaunches) {
  review.settings().promptEvery = 3;
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(requestAndLaunch());
  EXPECT_EQ(review.requests(), 7);
  EXPECT_EQ(review.launches(), 7);
  // Seven launches with at most one prompt in any three allow three prompts only at launches 1, 4
  // and 7. The other four still run to their end without showing one.
  EXPECT_EQ(review.promptsShown(), 3);
  EXPECT_FALSE(review.promptShowing());
}

TEST_F(ReviewServiceTest, AnErrorAnswerCarriesNoInformationAndInformationIsUsedOnce) {
  review.settings().requestError = "quota";
  // Starts out filled, so finding it empty later proves that the callback ran and passed no
  // information.
  std::optional<ReviewService::ReviewInfo> answered{ReviewService::ReviewInfo{}};
  std::string error;
  review.requestReviewFlow(
      [&](std::optional<ReviewService::ReviewInfo> info, const std::string& e) {
        answered = info;
        error = e;
      });
  // Still empty because the answer has not been delivered inside the request call.
  EXPECT_TRUE(error.empty());
  engine.runFrames(60);
  EXPECT_FALSE(answered);
  EXPECT_EQ(error, "quota");

  review.settings().requestError.reset();
  review.requestReviewFlow(
      [&](std::optional<ReviewService::ReviewInfo> info, const std::string&) { answered = info; });
  engine.runFrames(60);
  ASSERT_TRUE(answered);
  int ended = 0;
  review.launchReviewFlow(*answered, [&] { ++ended; });
  // Enough frames for the first launch to finish before its information is used again.
  engine.runFrames(200);
  LogCapture capture;
  // A second use shows no prompt and logs a warning, but still calls back, so a caller waiting for
  // the end is not left hanging: ended reaches 2 while promptsShown stays 1.
  review.launchReviewFlow(*answered, [&] { ++ended; });
  engine.runFrames(2);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(review.promptsShown(), 1);
  EXPECT_EQ(capture.count(LogLevel::warning, "Review"), 1);
}

TEST(CrashReporting, AnswersTheDependencyCheckLaterAndRecordsOnlyOnceStarted) {
  Engine engine;
  CrashReporting& crashes = engine.system<CrashReporting>();
  crashes.setDependencyStatus(CrashReporting::DependencyStatus::missing);
  std::optional<CrashReporting::DependencyStatus> answer;
  crashes.checkDependencies([&](CrashReporting::DependencyStatus s) { answer = s; });
  // Even a status that is already known is answered only once frames run.
  EXPECT_FALSE(answer);
  engine.runFrames(60);
  EXPECT_EQ(answer, CrashReporting::DependencyStatus::missing);

  // Recorded before start(), so it is dropped and not kept for later; only "late" appears below.
  crashes.recordNonFatal("early");
  crashes.start();
  crashes.log("a line");
  crashes.recordNonFatal("late");
  EXPECT_THAT(crashes.nonFatals(), ::testing::ElementsAre("late"));
  EXPECT_THAT(crashes.logLines(), ::testing::ElementsAre("a line"));
}

TEST(CrashReporting, KeepsOnlyTheLatestLinesAndErrors) {
  Engine engine;
  CrashReporting& crashes = engine.system<CrashReporting>();
  crashes.start();
  // Ten more than are kept, so entries 0 to 9 are pushed out and number 10 becomes the oldest.
  // Lines and errors are each limited on their own.
  const size_t sent = CrashReporting::linesKept + 10;
  for (size_t i = 0; i < sent; ++i) {
    crashes.log("line " + std::to_string(i));
    crashes.recordNonFatal("error " + std::to_string(i));
  }
  ASSERT_EQ(crashes.logLines().size(), CrashReporting::linesKept);
  ASSERT_EQ(crashes.nonFatals().size(), CrashReporting::linesKept);
  EXPECT_EQ(crashes.logLines()[0], "line 10");
  EXPECT_EQ(crashes.nonFatals()[CrashReporting::linesKept - 1],
            "error " + std::to_string(sent - 1));
}

}  // namespace
}  // namespace engine
