/*
 * Turns the ad enums into fixed lower-case words, returned as string literals that the caller need
 * not free or copy.
 */
#include "engine/services/AdTypes.h"

namespace engine {

// The switch has no default, so a compiler that checks enum switches can point out a new
// enumerator left without a word. The return after it serves only values outside the enum.
const char* toString(AdFormat format) {
  switch (format) {
    case AdFormat::interstitial:
      return "interstitial";
    case AdFormat::rewarded:
      return "rewarded";
    case AdFormat::banner:
      return "banner";
  }
  return "interstitial";
}

const char* toString(ShowOutcome outcome) {
  switch (outcome) {
    case ShowOutcome::watch:
      return "watch";
    case ShowOutcome::click:
      return "click";
    case ShowOutcome::closeEarly:
      return "close_early";
    case ShowOutcome::fail:
      return "fail";
  }
  return "watch";
}

// The words are not all the enumerator names: afterHide gives reward_after_hide and twice gives
// double_reward. Anything that matches on the text must use these.
const char* toString(RewardOrder order) {
  switch (order) {
    case RewardOrder::normal:
      return "normal";
    case RewardOrder::afterHide:
      return "reward_after_hide";
    case RewardOrder::twice:
      return "double_reward";
  }
  return "normal";
}

const char* toString(ConsentDialogState state) {
  switch (state) {
    case ConsentDialogState::unknown:
      return "unknown";
    case ConsentDialogState::applies:
      return "applies";
    case ConsentDialogState::doesNotApply:
      return "does_not_apply";
  }
  return "unknown";
}

const char* toString(ConsentFlowType type) {
  switch (type) {
    case ConsentFlowType::none:
      return "none";
    case ConsentFlowType::standard:
      return "standard";
    case ConsentFlowType::detailed:
      return "detailed";
  }
  return "none";
}

}  // namespace engine
