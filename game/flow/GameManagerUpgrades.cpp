// The player's animal upgrades: the upgrade panel's buttons buy an animal's next skin with coins,
// or ask for a rewarded video when the offer is free.
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"
#include "game/ads/AdManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/progression/SkinManager.h"

namespace {

// A bought offer's next price: 100 times a whole number from 21 to 24.
int Reprice(engine::Random& random) {
  // The upper bound is excluded, so the result is 2100, 2200, 2300 or 2400. It is never 0, which
  // UpgradeAnimal takes as the mark of a free offer.
  return 100 * random.range(21, 25);
}

}  // namespace

// Handles a press on an offer. A priced one is settled here in full; a free one just starts a
// video, and OnAnimalUpgraded gives the skin.
void GameManager::UpgradeAnimal(int index) {
  const engine::Ref<UIManager> ui = UIManager::Instance();
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  if (!ui || !skins || index < 0 || index >= static_cast<int>(ui->animalPrice.size()) ||
      index >= static_cast<int>(skins->_SkinData.size())) {
    engine::Log::warning("GameManager: no upgrade offer " + std::to_string(index));
    return;
  }
  const int price = ui->animalPrice[index];
  const std::string animal(AnimalName(static_cast<Animals>(index)));
  // Used for the event and the ad placement alone, so a missing entry falls back to 0 instead of
  // refusing the offer.
  const int level = index < static_cast<int>(ui->animalLevels.size()) ? ui->animalLevels[index] : 0;
  if (price == 0) {
    // Remembers which animal the video is for, since OnAnimalUpgraded takes no argument.
    tempAnimalIndex = index;
    UpgradeAnimal(animal, level);
    if (const engine::Ref<AdManager> ads = AdManager::Instance()) {
      // The type and the placement are set before the ad is asked for, so that both describe this
      // offer when it shows.
      ads->_RVtype = RVtype::UnlockSkin;
      ads->placement = "unlock_skin_" + animal + "_" + std::to_string(level);
      ads->ShowRewarded();
    }
    return;
  }
  const engine::Ref<Wallet> wallet = Wallet::Instance();
  {
    // The coins and the skin they buy are stored as one step.
    engine::Prefs::Batch batch;
    // Spending comes first: when it fails, the method leaves before the skin is touched. A missing
    // wallet gives the same message.
    if (!wallet || !wallet->Spend(price)) {
      Notification("NOT ENOUGH COINS");
      return;
    }
    skins->UpgradeSkin(index, skins->_SkinData[index].upgradeSkinIndex);
  }
  ui->OnAnimateAnimalPopup(index);
  ui->animalPrice[index] = Reprice(engine().random());
  if (index < static_cast<int>(ui->animalUpgradePrice.size()) && ui->animalUpgradePrice[index])
    ui->animalUpgradePrice[index]->setText(std::to_string(ui->animalPrice[index]));
  // Reports the price held since the start, because animalPrice already contains the next offer's
  // price.
  AnalyticsManager::FireEconomyEvent("SkinPurchase", price,
                                     "AnimalNum_" + std::to_string(index) + "_SkinNum_" +
                                         std::to_string(skins->_SkinData[index].upgradeSkinIndex));
}

void GameManager::OnAnimalUpgraded() {
  const engine::Ref<SkinManager> skins = SkinManager::Instance();
  const engine::Ref<UIManager> ui = UIManager::Instance();
  if (!skins || tempAnimalIndex < 0 || tempAnimalIndex >= static_cast<int>(skins->_SkinData.size()))
    return;
  // The skin does not depend on the HUD; without a UIManager or a matching button just the popup
  // is left out.
  skins->UpgradeSkin(tempAnimalIndex, skins->_SkinData[tempAnimalIndex].upgradeSkinIndex);
  if (ui && tempAnimalIndex < static_cast<int>(ui->animalUpgradeButtons.size()))
    ui->OnAnimateAnimalPopup(tempAnimalIndex);
}

// This overload reports the request for a free upgrade and changes no skin.
void GameManager::UpgradeAnimal(const std::string& animalName, int animalSkin) {
  engine::Log::info("Upgrade Animal Event");
  const std::string level = std::to_string(animalSkin);
  engine().system<engine::DesignEvents>().designEvent("UpgradeAnimalRV:" + animalName + ":" +
                                                      level);
  engine().system<engine::ProductEvents>().customEvent(
      "UpgradeAnimalRV", ParseEventValues({{"AnimalName", animalName}, {"AnimalSkin", level}}));
}
