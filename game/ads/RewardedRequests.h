// The rewarded-video requests of the game's video controls: a control's request index chooses the
// reward kind and the placement reported with it. For indices 1 to 6 the index is not the kind's
// number. The free upgrade (UnlockSkin) has no index: the upgrade panel sets its kind and placement
// itself.
#pragma once

#include <array>
#include <string_view>

#include "game/ads/RVtype.h"

struct RewardedRequest {
  RVtype kind;
  std::string_view placement;
};

inline constexpr std::array<RewardedRequest, 7> kRewardedRequests{{
    {RVtype::Revive, "revive"},
    {RVtype::ClaimAnimal, "level_reward_skin"},
    {RVtype::DoubleCoins, "level_reward_coinmultiplier"},
    {RVtype::MysteryFood, "food_mystery"},
    {RVtype::ClaimSkin, "stat_speed"},
    {RVtype::BonusClaimReward, "bonus_reward"},
    {RVtype::BonusPlayReward, "bonus_level"},
}};

// The request of an index, or nullptr outside the table. The index is compared as an unsigned
// number, so a negative one is outside too.
inline const RewardedRequest* FindRewardedRequest(int index) {
  const auto row = static_cast<unsigned>(index);
  return row < kRewardedRequests.size() ? &kRewardedRequests[row] : nullptr;
}

// The placement of the claim video of the result screen, whose reward also sets its claim flag.
inline constexpr std::string_view kClaimAnimalPlacement = "level_reward_skin";
