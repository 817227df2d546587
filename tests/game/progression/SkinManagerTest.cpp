// Skins and upgrades in the real game scene: what a grant dresses and pays, what the upgrade panel
// sells, how damaged stored skins are repaired, and how the opponents show their levels.
#include "game/progression/SkinManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsLog.h"
#include "game/ads/AdManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "game/race/models/CreatureSkins.h"
#include "tests/game/flow/FlowScene.h"

namespace {

// The enum values are turned into ints because the skin tables, the upgrade buttons and the prices
// are all indexed by creature number.
constexpr int kLeopard = static_cast<int>(Animals::Leopard);
constexpr int kMonkey = static_cast<int>(Animals::Monkey);
constexpr int kGorilla = static_cast<int>(Animals::Gorilla);
constexpr int kDuck = static_cast<int>(Animals::Duck);

// Adds shortcuts to FlowScene for dressing and buying. The accessors look their object up on each
// call, so they follow the scene when a test calls Load() a second time.
class SkinManagerTest : public FlowScene {
 protected:
  SkinManager& Skins() { return *SkinManager::Instance(); }
  // Gives null for a missing mesh or for a slot past its last material, so a model without the
  // expected material shows up as a failed comparison and not as a crash.
  std::shared_ptr<const engine::Texture> Worn(engine::Renderer* mesh, size_t slot) {
    return mesh && slot < mesh->sharedMaterials().size()
               ? mesh->sharedMaterials()[slot]->mainTexture()
               : nullptr;
  }
  // at() throws for a creature without a button, and gtest reports that as a failure of the test.
  engine::GameObject& UpgradeButton(int animal) { return *Hud().animalUpgradeButtons.at(animal); }
  // Invokes the button's click listeners directly, so a test goes through the panel's own wiring
  // without needing a pointer position or a frame.
  void Press(int animal) {
    UpgradeButton(animal).getComponent<engine::ui::Button>()->onClick().invoke();
  }
};

TEST_F(SkinManagerTest, EachGrantWearsTheSkinOffersTheNextAndTheThirdHidesTheButton) {
  Load();
  Player& player = *Player::Instance();
  // The speed before the first grant is the base for the loop: every grant must add exactly 1, so
  // after the second the leopard runs at fast + 2.
  const float fast = player._Creatures[kLeopard].defaultSpeed;
  std::vector<int> owned;
  for (int grant = 1; grant <= 3; ++grant) {
    SCOPED_TRACE(grant);
    Skins().CheckSkin(kLeopard);
    // Copied before the grant, so that the checks below compare with the skin really granted even
    // when the grant moves the offer on.
    const int offered = Skins()._SkinData[kLeopard].upgradeSkinIndex;
    EXPECT_TRUE(offered >= 1 && offered <= 3);
    EXPECT_EQ(std::find(owned.begin(), owned.end(), offered), owned.end()) << "a new skin";
    Skins().UpgradeSkin(kLeopard, offered);
    owned.push_back(offered);
    // Compares whole vectors, so the stored list must hold the grants in the order they came, with
    // no duplicate and no extra entry.
    EXPECT_EQ(Skins()._SkinData[kLeopard].unlockSkin, owned);
    EXPECT_EQ(Worn(Skins()._PlayerSkinManager[kLeopard].skinnedMeshRenderer.get(), 0),
              models::CreatureSkin(Animals::Leopard, offered));
    EXPECT_TRUE(Skins()._PlayerSkinManager[kLeopard].props->activeSelf()) << "gear from skin 1 on";
    EXPECT_FLOAT_EQ(player._Creatures[kLeopard].defaultSpeed, fast + static_cast<float>(grant));
    // Three skins can be granted, 1 to 3, so the button stays after grants 1 and 2 and goes with
    // the third.
    EXPECT_EQ(UpgradeButton(kLeopard).activeSelf(), grant < 3);
  }
  // The second load stands for the next race. The player is fetched through Instance() again,
  // since the reference above was taken from the first load.
  Load();
  EXPECT_FLOAT_EQ(Player::Instance()->_Creatures[kLeopard].defaultSpeed, fast)
      << "the speed lasts one race; the skins stay";
  EXPECT_EQ(Skins()._SkinData[kLeopard].unlockSkin, owned);
  EXPECT_FALSE(UpgradeButton(kLeopard).activeSelf()) << "no offer once every skin is owned";
}

TEST_F(SkinManagerTest, TheMonkeyTheGorillaAndTheDucksAreDressedTheirOwnWay) {
  Load();
  Skins().UpgradeSkin(kMonkey, 3);
  engine::SkinnedMeshRenderer* monkey =
      Skins().Monkey->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
  // The monkey's texture is expected from the manager's own textureLevel3 list, while the gorilla
  // and the ducks are compared with models::CreatureSkin.
  EXPECT_EQ(Worn(monkey, 0), Skins().textureLevel3.at(0));

  Skins().UpgradeSkin(kGorilla, 2);
  engine::SkinnedMeshRenderer* gorilla =
      Skins()._PlayerSkinManager[kGorilla].skinnedMeshRenderer.get();
  // The gorilla wears its coat in material slot 2. Slots 0 and 1 are plain colours that a skin
  // change must leave in place, which the next two checks cover.
  EXPECT_EQ(Worn(gorilla, 2), models::CreatureSkin(Animals::Gorilla, 2));
  EXPECT_EQ(gorilla->sharedMaterials()[0]->color(), glm::vec4(0.7521325f, 0, 0, 1));
  EXPECT_EQ(gorilla->sharedMaterials()[1]->color(), glm::vec4(0.8f, 0.626794f, 0, 1));

  Skins().UpgradeSkin(kDuck, 1);
  // An assertion, because the loop below would pass without checking anything if the list were
  // empty.
  ASSERT_GE(Skins().duckMeshRenderer.size(), 7u) << "the duck and its six ducklings";
  for (const auto& duck : Skins().duckMeshRenderer)
    EXPECT_EQ(Worn(duck.get(), 0), models::CreatureSkin(Animals::Duck, 1));
}

// One damaged value of the stored skins: why labels the failure trace, and stored goes into the
// preferences exactly as written.
struct DamagedCase {
  const char* why;
  std::string stored;
  int keptLeopardSkin;  // what the leopard's entry reads as afterwards
};

TEST_F(SkinManagerTest, DamagedStoredSkinsKeepWhatIsGoodAndFallBackForTheRest) {
  // owned is pasted between the brackets as it stands, so "2, 7" becomes a list of two skins and
  // an empty string an empty list.
  auto entry = [](int current, const std::string& owned) {
    return "{\"name\": \"Leopard\", \"currentSkin\": " + std::to_string(current) +
           ", \"unlockSkin\": [" + owned + "], \"upgradeSkinIndex\": 1}";
  };
  // Puts the entry under test first, where the leopard is read from, and fills up with entries
  // that own nothing: items(3, x) gives x and two fillers.
  auto items = [&](int count, const std::string& first) {
    std::string text = "{\"Items\": [" + first;
    for (int i = 1; i < count; ++i) text += ", " + entry(0, "");
    return text + "]}";
  };
  // With too few or too many entries the leopard's own entry is still good, so its skin 2
  // survives. Skin 7 lies outside 0 to 3 and a string is no number, so there the current skin
  // falls back to 0.
  for (const DamagedCase& c : std::vector<DamagedCase>{
           {"garbage", "not json at all", 0},
           {"empty Items", "{\"Items\": []}", 0},
           {"three entries", items(3, entry(2, "2")), 2},
           {"twenty entries", items(20, entry(2, "2")), 2},
           {"a skin of 7", items(15, entry(7, "2, 7")), 0},
           {"a string for a number", items(15, "{\"name\": \"Leopard\", \"currentSkin\": \"two\"}"),
            0},
       }) {
    SCOPED_TRACE(c.why);
    engine::Prefs::setString(StoredKeys::SkinData, c.stored);
    // Opened before Load(), because the errors counted below are logged while the scene loads.
    engine::LogCapture log;
    Load();
    // Whatever the stored count was, the table must end with one entry per creature, since it is
    // indexed by creature number.
    ASSERT_EQ(Skins()._SkinData.size(), static_cast<size_t>(kAnimalCount));
    EXPECT_EQ(Skins()._SkinData[kLeopard].currentSkin, c.keptLeopardSkin);
    for (const SkinData& skins : Skins()._SkinData)
      for (int skin : skins.unlockSkin) EXPECT_TRUE(skin >= 0 && skin <= 3) << skins.name;
    EXPECT_GE(log.count(engine::LogLevel::error, "\"SkinData\""), 1);
    // Loading repairs the table in memory only; the stored text must come back unchanged.
    EXPECT_EQ(engine::Prefs::getString(StoredKeys::SkinData), c.stored)
        << "rewritten only at the next grant";
  }
}

TEST_F(SkinManagerTest, AnUpgradeIsBoughtWithExactlyTheCoinsOrRefusedOrAskedOfAVideo) {
  Load();
  // The price is set by hand after loading, so the sums are known: 1499 coins are one short, and
  // one more coin makes exactly 1500.
  Hud().animalPrice[kLeopard] = 1500;
  Coins().Add(1499);
  Press(kLeopard);
  ASSERT_NE(engine.find("Notification"), nullptr);
  EXPECT_EQ(engine.find("Notification")->getComponentInChildren<engine::ui::Text>()->text(),
            "NOT ENOUGH COINS");
  EXPECT_TRUE(Skins()._SkinData[kLeopard].unlockSkin.empty());

  Coins().Add(1);
  // Read before the press, because the purchase may put the next offer in its place.
  const int offered = Skins()._SkinData[kLeopard].upgradeSkinIndex;
  Press(kLeopard);
  EXPECT_EQ(Coins().Balance(), 0);
  EXPECT_EQ(Stored(StoredKeys::Gold), 0);
  EXPECT_EQ(Skins()._SkinData[kLeopard].unlockSkin, std::vector<int>{offered});
  EXPECT_GE(Hud().animalPrice[kLeopard], 2100);
  EXPECT_LE(Hud().animalPrice[kLeopard], 2400);
  // Exactly one event is expected although the button was pressed twice, so the refused press must
  // not have been reported as a purchase.
  const auto economy = engine.system<engine::AnalyticsLog>().find("suite", "economy");
  ASSERT_EQ(economy.size(), 1u);
  EXPECT_EQ(economy[0]["purchase_name"], "SkinPurchase");
  EXPECT_EQ(economy[0]["spent"][0]["amount"], 1500);

  engine.createObject("AdManager").addComponent<AdManager>();
  // A price of 0 sends the press to a rewarded video instead of the coin balance. Only the request
  // is checked here: which creature is waiting, the placement and the reward type.
  Hud().animalPrice[kMonkey] = 0;
  Press(kMonkey);
  EXPECT_EQ(Game().tempAnimalIndex, kMonkey);
  EXPECT_EQ(AdManager::Instance()->placement, "unlock_skin_Monkey_0");
  EXPECT_EQ(AdManager::Instance()->_RVtype, RVtype::UnlockSkin);
}

TEST_F(SkinManagerTest, AnOpponentsAnimalWearsItsLevelAndItsGearFromLevelOne) {
  Load();
  UpgradeManager& upgrades = *Game()._Enemy1UpgradeManager;
  const AnimalUpgrade& leopard = upgrades._AnimalUpgrade.at(kLeopard);
  EXPECT_FALSE(leopard.props->activeSelf());
  // The first two raises lead from level 0 to 2, which is the top; the third must change neither
  // the level nor the stored array.
  for (int level = 1; level <= 3; ++level)
    upgrades.UpgradeAnimal(kLeopard, "Enemy1AnimalSkinLevel");
  EXPECT_EQ(upgrades.animalSkinLevel[kLeopard], 2) << "a raise past the top is ignored";
  EXPECT_EQ(StoredSettings::GetIntArray("Enemy1AnimalSkinLevel").at(kLeopard), 2);
  EXPECT_EQ(Worn(leopard.skinnedMeshRenderer.get(), 0), models::CreatureSkin(Animals::Leopard, 2));
  EXPECT_TRUE(leopard.props->activeSelf());

  Load();
  // Looked up again, because the entry held above belongs to the scene before the reload.
  const AnimalUpgrade& again = Game()._Enemy1UpgradeManager->_AnimalUpgrade.at(kLeopard);
  EXPECT_EQ(Worn(again.skinnedMeshRenderer.get(), 0), models::CreatureSkin(Animals::Leopard, 2))
      << "dressed again from the stored levels at start";
  EXPECT_TRUE(again.props->activeSelf());
}

}  // namespace
