// Stands in for the platform's in-app review service: a review flow is asked for, answered later
// with the review information (or an error), then launched with it. Like the platform, it shows
// the prompt only now and then: at most once per promptEvery launches, the first one included.
// Written to the analytics log under the service "review".
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class ReviewService : public EngineSystem {
 public:
  struct ReviewInfo {
    int id = 0;
  };
  struct Settings {
    double answerSeconds = 0.5;
    double flowSeconds = 1.5;  // the prompt on screen, or the flow ending at once when not shown
    std::optional<std::string> requestError;
    int promptEvery = 3;
  };
  // The information, or the error text when there is none.
  using RequestDone = std::function<void(std::optional<ReviewInfo>, const std::string& error)>;

  explicit ReviewService(Engine& engine) : engine_(engine) {}

  Settings& settings() { return settings_; }

  void requestReviewFlow(RequestDone done);
  // Each information launches one flow; done comes when the flow has ended, shown or not.
  void launchReviewFlow(const ReviewInfo& info, std::function<void()> done);

  int requests() const { return requests_; }
  int launches() const { return launches_; }
  int promptsShown() const { return promptsShown_; }
  bool promptShowing() const { return promptShowing_; }

 private:
  Engine& engine_;
  Settings settings_;
  int requests_ = 0;
  int launches_ = 0;
  int promptsShown_ = 0;
  bool promptShowing_ = false;
  int lastInfo_ = 0;
  std::set<int> unusedInfos_;
};

}  // namespace engine
