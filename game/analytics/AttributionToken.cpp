/*
 * Reads each token from the configuration by a fixed setting name. The public methods differ only
 * in the name they hand to the shared helper.
 */
#include "game/analytics/AttributionToken.h"

#include "engine/core/Engine.h"
#include "engine/services/Configuration.h"

namespace {

// Asks the configuration on each call and keeps no copy here. The engine is the current one
// because the callers are static. The names passed in must match the configuration's keys exactly,
// since nothing here checks them.
std::string Token(std::string_view setting) {
  return engine::Engine::current().system<engine::Configuration>().get(setting);
}

}  // namespace

std::string AttributionToken::RewardVideoLoad() {
  return Token("attribution_token_reward_video_load");
}
std::string AttributionToken::RewardVideoLoadFail() {
  return Token("attribution_token_reward_video_load_fail");
}
std::string AttributionToken::RewardVideoShow() {
  return Token("attribution_token_reward_video_show");
}
std::string AttributionToken::RewardVideoShowFail() {
  return Token("attribution_token_reward_video_show_fail");
}
std::string AttributionToken::RewardVideoStart() {
  return Token("attribution_token_reward_video_start");
}
std::string AttributionToken::RewardVideoEnd() {
  return Token("attribution_token_reward_video_end");
}
std::string AttributionToken::RewardVideoClick() {
  return Token("attribution_token_reward_video_click");
}
std::string AttributionToken::RewardVideoCollect() {
  return Token("attribution_token_reward_video_collect");
}
