/*
 * Fills the AdGameLink with callbacks into the game. Each payout looks up its target when run,
 * performs the reward, and returns true if it was handed over or false, mostly with a log line, if
 * the target was absent. The remaining entries give the ad service the level number, the toast,
 * the claim flag and the restart.
 */
#include "game/flow/VideoPayouts.h"

#include "engine/core/Log.h"
#include "game/ads/AdGameLink.h"
#include "game/flow/GameManager.h"
#include "game/progression/FoodManager.h"
#include "game/progression/LevelComplete.h"
#include "game/race/Player.h"

namespace {

// The level flow controller of the scene, with a log line when there is none.
GameManager* Flow(RVtype kind) {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow)
    engine::Log::warning(std::string("===>ClaimRewards: no level flow to pay ") +
                         std::string(kRVtypeNames.Name(kind)));
  // May be null, so each payout tests it and reports false instead of paying.
  return flow.get();
}

// What each reward kind pays, and through which operation.
void SetPayouts(std::map<RVtype, std::function<bool()>>& payouts) {
  // Assigning by key means a repeated call replaces the entry for a kind and cannot pay twice.
  payouts[RVtype::Revive] = [] {
    const engine::Ref<Player> player = Player::Instance();
    if (!player) {
      engine::Log::warning("===>ClaimRewards: no player racer to revive");
      return false;
    }
    player->OnRewardContinueGame();
    return true;
  };
  payouts[RVtype::DoubleCoins] = [] {
    GameManager* flow = Flow(RVtype::DoubleCoins);
    if (!flow) return false;
    // Checked before anything is paid, so a missing result screen leaves the coins untouched.
    if (!LevelComplete::Instance()) {
      engine::Log::warning("===>ClaimRewards: no result screen for the coin multiplier");
      return false;
    }
    flow->DoubleCoinReward();
    // Passes the number one below the current counter: with levelCounter at 9 the claim is made
    // for 8.
    flow->DoubleCoinsClaim(flow->levelCounter - 1);
    return true;
  };
  payouts[RVtype::ClaimAnimal] = [] {
    GameManager* flow = Flow(RVtype::ClaimAnimal);
    if (!flow) return false;
    // The result screen closes the unlock presentation first.
    if (const engine::Ref<LevelComplete> result = LevelComplete::Instance()) result->LoosIt();
    flow->ClaimAnimal();
    return true;
  };
  payouts[RVtype::UnlockSkin] = [] {
    GameManager* flow = Flow(RVtype::UnlockSkin);
    // The result tells whether a controller was there to call, not what OnAnimalUpgraded did.
    if (flow) flow->OnAnimalUpgraded();
    return flow != nullptr;
  };
  payouts[RVtype::MysteryFood] = [] {
    const engine::Ref<FoodManager> food = FoodManager::Instance();
    if (!food) {
      engine::Log::warning("===>ClaimRewards: no feeding screen for the mystery food");
      return false;
    }
    food->FeedSpecialFood();
    return true;
  };
  payouts[RVtype::ClaimSkin] = [] {
    // Only an offer still on screen is paid: a reward that arrives after the player has left
    // would grant a skin no one was shown.
    const engine::Ref<LevelComplete> result = LevelComplete::Instance();
    // Both conditions are needed: the result screen can exist while its skin offer is closed.
    if (!result || !result->SkinOfferOpen()) {
      engine::Log::warning("===>ClaimRewards: no skin offer on screen to pay");
      return false;
    }
    result->ClaimSkin();
    return true;
  };
  payouts[RVtype::BonusClaimReward] = [] {
    GameManager* flow = Flow(RVtype::BonusClaimReward);
    if (flow) flow->BonusClaimReward();
    return flow != nullptr;
  };
  payouts[RVtype::BonusPlayReward] = [] {
    GameManager* flow = Flow(RVtype::BonusPlayReward);
    if (flow) flow->OnPlayBonusLevel();
    return flow != nullptr;
  };
}

}  // namespace

// The lambdas capture nothing, so no pointer to a scene object outlives its scene here.
void ConnectAdService() {
  AdGameLink& link = AdGameLink::Get();
  link.notify = [](const std::string& message) {
    if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->Notification(message);
  };
  link.eventValues = GameManager::ParseEventValues;
  link.levelCounter = [] {
    const engine::Ref<GameManager> flow = GameManager::Instance();
    // Without a controller the ad service is told level 1.
    return flow ? flow->levelCounter : 1;
  };
  link.claimPaid = [] {
    const engine::Ref<LevelComplete> result = LevelComplete::Instance();
    if (!result) return;
    // The flag is set even when there is no lose text to hide.
    result->isClaim = true;
    if (result->loseText) result->loseText->setActive(false);
  };
  link.restartGame = [] {
    if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->OnRestartGame();
  };
  SetPayouts(link.payouts);
}
