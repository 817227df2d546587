// The attribution event tokens, one per moment of a rewarded video. The values are configuration
// ("attribution_token_…" in assets/Config/Services.json, overridable by environment): a token is
// sent as an attribution event with no parameters.
//
//   engine.system<engine::Attribution>().trackEvent(AttributionToken::RewardVideoLoad());
#pragma once

#include <string>

class AttributionToken {
 public:
  static std::string RewardVideoLoad();
  static std::string RewardVideoLoadFail();
  static std::string RewardVideoShow();  // sent after RewardVideoStart
  static std::string RewardVideoShowFail();
  static std::string RewardVideoStart();
  static std::string RewardVideoEnd();
  static std::string RewardVideoClick();
  static std::string RewardVideoCollect();
};
