// Track coins: the player's pickup pays once and flies a coin to the HUD.
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/race/hazards/Gold.h"
#include "tests/game/race/RaceFixture.h"

namespace {

class GoldTest : public RaceFixture {
 protected:
  GoldTest() {
    engine::GameObject& canvas = engine.createObject("Canvas");
    ui->inGame = engine.createObject("InGame", &canvas.transform());
    icon = &engine.createObject("GoldIcon");
    icon->transform().setPosition({900, 1800, 0});
  }

  Gold& Coin(float z) {
    engine::GameObject& coin = Box("Coin", "Untagged", {-2.5f, 1, z}, {0.6f, 0.6f, 0.2f}, true);
    engine.createObject("Shine", &coin.transform());
    Gold& gold = coin.addComponent<Gold>();
    gold.uiGold = *icon;
    gold.goldTemplate =
        engine::Template("Flying coin", [](engine::Engine& e) -> engine::GameObject& {
          engine::GameObject& picture = e.createObject("Flying coin");
          picture.addComponent<engine::ui::RectTransform>();
          return picture;
        });
    gold.pos = {100, 200};
    gold.ms = coin.addComponent<engine::MeshRenderer>();
    return gold;
  }

  engine::Collider& PlayerCollider() { return *player->getComponent<engine::Collider>(); }

  engine::GameObject* icon = nullptr;
};

TEST_F(GoldTest, ACoinPaysOnceEvenWhenEnteredTwiceInOneFrame) {
  engine.runFrame();
  Gold& coin = Coin(5);
  engine.runFrame();
  coin.onTriggerEnter(PlayerCollider());
  coin.onTriggerEnter(PlayerCollider());
  EXPECT_EQ(wallet->Balance(), 25);
  EXPECT_TRUE(coin.isCollected);
  EXPECT_FALSE(coin.ms->enabled());
  EXPECT_FALSE(coin.transform().child(0).gameObject().activeSelf());
}

TEST_F(GoldTest, AnOpponentLeavesTheCoinInPlace) {
  auto& enemy = Racer<Enemy>("Enemy", 0);
  Gold& coin = Coin(5);
  engine.runFrame();
  coin.onTriggerEnter(*enemy.getComponent<engine::Collider>());
  EXPECT_FALSE(coin.isCollected);
  EXPECT_EQ(wallet->Balance(), 0);
}

TEST_F(GoldTest, TheFlyingCoinReachesTheIconAndBothGo) {
  Gold& coin = Coin(5);
  engine::Ref<engine::GameObject> coinObject(coin.gameObject());
  engine.runFrame();
  coin.onTriggerEnter(PlayerCollider());
  engine::Transform& parent = *ui->inGame->transform().parent();
  ASSERT_EQ(parent.childCount(), 2);
  engine::Ref<engine::GameObject> flying(parent.child(1).gameObject());
  EXPECT_EQ(flying->getComponent<engine::ui::RectTransform>()->anchoredPosition(),
            glm::vec2(100, 200));
  RunSeconds(2.05);
  ASSERT_TRUE(flying);
  EXPECT_NEAR(glm::distance(flying->transform().position(), icon->transform().position()), 0, 0.5f);
  RunSeconds(0.3);
  EXPECT_FALSE(flying);
  EXPECT_TRUE(coinObject);
  RunSeconds(1.7);
  EXPECT_FALSE(coinObject);
}

TEST_F(GoldTest, RunningThroughTenCoinsPaysTwoHundredFifty) {
  for (int i = 0; i < 10; ++i) Coin(3.0f + 2.0f * static_cast<float>(i));
  flow->isGameStart = true;
  RunSeconds(3);
  EXPECT_EQ(wallet->Balance(), 250);
  bool punched = false;
  for (int frame = 0; frame < 150; ++frame) {
    engine.runFrame();
    punched = punched || icon->transform().localScale() != glm::vec3(1);
  }
  EXPECT_TRUE(punched);
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1)) << "overlapping punches end at rest";
}

}  // namespace
