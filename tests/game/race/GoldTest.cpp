// Track coins: the player's pickup pays once and flies a coin to the HUD.
#include <algorithm>
#include <vector>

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

// The flying coin is off the track quickly: it speeds up towards the icon, shrinking, and is gone
// on arrival, well under a second after the pickup.
TEST_F(GoldTest, TheFlyingCoinReachesTheIconQuicklyAndBothGo) {
  Gold& coin = Coin(5);
  engine::Ref<engine::GameObject> coinObject(coin.gameObject());
  engine.runFrame();
  coin.onTriggerEnter(PlayerCollider());
  engine::Transform& parent = *ui->inGame->transform().parent();
  ASSERT_EQ(parent.childCount(), 2);
  engine::Ref<engine::GameObject> flying(parent.child(1).gameObject());
  EXPECT_EQ(flying->getComponent<engine::ui::RectTransform>()->anchoredPosition(),
            glm::vec2(100, 200));
  const auto toIcon = [&] {
    return glm::distance(flying->transform().position(), icon->transform().position());
  };
  const float start = toIcon();
  RunSeconds(0.2);
  ASSERT_TRUE(flying);
  EXPECT_GT(toIcon(), 0.6f * start) << "it starts slowly beside the racer";
  RunSeconds(0.18);
  ASSERT_TRUE(flying);
  EXPECT_LT(toIcon(), 0.15f * start);
  EXPECT_LT(flying->transform().localScale().x, 0.6f);
  RunSeconds(0.05);
  EXPECT_FALSE(flying) << "gone on arrival";
  EXPECT_TRUE(coinObject);
  RunSeconds(3.6);
  EXPECT_FALSE(coinObject);
}

// Coins arriving one after another punch the counter one at a time: it never swings further
// than one punch does, and comes back to its rest size.
TEST_F(GoldTest, TheCounterPunchesFromItsRestSizeHoweverFastCoinsArrive) {
  std::vector<Gold*> coins;
  for (int i = 0; i < 7; ++i) coins.push_back(&Coin(5 + static_cast<float>(i)));
  engine.runFrame();
  // Each next coin arrives while the last one's punch is under way.
  constexpr int kApart = 10;
  const auto largestOver = [&](int frames, int firstCoin, int count) {
    float largest = 0;
    for (int frame = 0; frame < frames; ++frame) {
      if (frame % kApart == 0 && frame / kApart < count)
        coins[firstCoin + frame / kApart]->onTriggerEnter(PlayerCollider());
      engine.runFrame();
      largest = std::max(largest, icon->transform().localScale().x);
    }
    return largest;
  };
  const float onePunch = largestOver(60, 0, 1);
  EXPECT_GT(onePunch, 1.1f);
  EXPECT_NEAR(icon->transform().localScale().x, 1, 1e-4);
  EXPECT_LE(largestOver(6 * kApart + 60, 1, 6), onePunch + 1e-3) << "six coins in a row";
  EXPECT_NEAR(icon->transform().localScale().x, 1, 1e-4);
}

// The bob is for the eye: drawn, the coin's picture rises and falls by half a unit while its
// trigger holds still at the middle of that path; headless, nothing moves at all.
TEST_F(GoldTest, OnlyTheCoinsPictureBobsAndItsTriggerHoldsStillAtTheMiddle) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "headless");
    if (drawn) engine.setDrawHook([] {});
    Gold& coin = Coin(5);
    engine::GameObject& face = engine.createObject("Face", &coin.transform());
    coin.ms = face.addComponent<engine::MeshRenderer>();
    const engine::Collider& trigger = *coin.getComponent<engine::Collider>();
    const glm::vec3 middle(-2.5f, 1.25f, 5);
    float lowest = 10, highest = -10;
    for (int frame = 0; frame < 3 * 60; ++frame) {
      engine.runFrame();
      EXPECT_LT(glm::distance(trigger.bounds().center(), middle), 1e-4f) << "frame " << frame;
      lowest = std::min(lowest, face.transform().position().y);
      highest = std::max(highest, face.transform().position().y);
    }
    EXPECT_NEAR(lowest, 1, 0.02f);
    EXPECT_NEAR(highest, drawn ? 1.5f : 1, 0.02f);
    EXPECT_EQ(coin.transform().position(), glm::vec3(-2.5f, 1, 5)) << "the coin itself stays";
    engine.setDrawHook(nullptr);
  }
}

TEST_F(GoldTest, RunningThroughTenCoinsPaysTwoHundredFifty) {
  for (int i = 0; i < 10; ++i) Coin(3.0f + 2.0f * static_cast<float>(i));
  flow->isGameStart = true;
  bool punched = false;
  for (int frame = 0; frame < 5 * 60; ++frame) {
    engine.runFrame();
    punched = punched || icon->transform().localScale() != glm::vec3(1);
  }
  EXPECT_EQ(wallet->Balance(), 250);
  EXPECT_TRUE(punched);
  EXPECT_EQ(icon->transform().localScale(), glm::vec3(1)) << "overlapping punches end at rest";
}

}  // namespace
