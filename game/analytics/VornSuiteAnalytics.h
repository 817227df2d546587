// The publisher suite's level reporter with attempt numbers, and the in-app review request. It
// lives for the whole run, so a review request outlives the scene it was asked from.
#pragma once

#include <optional>

#include "engine/routine/Routine.h"
#include "engine/services/AnalyticsSuite.h"
#include "engine/services/ProductEvents.h"
#include "engine/services/ReviewService.h"
#include "game/core/Singleton.h"

class VornSuiteAnalytics : public Singleton<VornSuiteAnalytics> {
 public:
  using Reward = engine::AnalyticsSuite::Reward;

  // The level number the player is asked for a review after winning: by then the game has shown
  // most of its creatures, and a prompt earlier would come before the player knows the game.
  static constexpr int kReviewAfterLevel = 10;

  void LevelStart(int level, int attemptNum, std::optional<int> score = std::nullopt);
  void LevelComplete(int level, int attemptNum, std::optional<int> score = std::nullopt,
                     const std::optional<Reward>& reward = std::nullopt);
  void LevelFail(int level, int attemptNum, std::optional<int> score = std::nullopt);
  // Asks the review service for a review flow and, when it answers without an error, launches it
  // and waits until it ends.
  engine::Routine RequestReviews();

  bool reviewing() const { return reviewing_; }

  void start() override;

 private:
  void ReportProgress(engine::ProductEvents::Progression status, const char* report, int level,
                      int attemptNum);

  engine::ReviewService* reviewService_ = nullptr;
  std::optional<engine::ReviewService::ReviewInfo> reviewInfo_;
  bool reviewing_ = false;
  bool answered_ = false;
  bool flowEnded_ = false;
};
