// The player's finish and the bonus finish line in the real game scene: the place decides the
// result, the stars and the screens that open.
#include "engine/physics/BoxCollider.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "tests/game/flow/FlowScene.h"

namespace {

class FinishLineTest : public FlowScene {
 protected:
  FinishLineTest() {
    Load();
    Game().OnTapToStart();
    engine::GameObject& line = engine.createObject("Finish trigger");
    line.setTag("FinishLine");
    auto& box = line.addComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    trigger = &box;
  }

  Player& Racer() { return *Player::Instance(); }
  LevelFinishManager& Finish() { return *LevelFinishManager::Instance(); }

  // The player crosses the line after `ahead` others.
  void CrossAfter(int ahead) {
    Finish().positionCounter = ahead;
    Racer().onTriggerExit(*trigger);
  }

  engine::BoxCollider* trigger = nullptr;
};

TEST_F(FinishLineTest, FirstPlaceWinsAndKeepsTheFallCount) {
  Racer().deadCounter = 0;
  Racer().OnChangeCreatrue("Shark");
  CrossAfter(0);
  EXPECT_EQ(Finish().positionCounter, 1);
  EXPECT_TRUE(Racer().isRaceComplete);
  EXPECT_EQ(Racer().currentAnimal, Animals::Leopard);
  EXPECT_TRUE(Racer()._Animator->getBool("Idle"));
  EXPECT_FALSE(Racer().playerTag->activeSelf());
  EXPECT_EQ(Racer().deadCounter, 0);
  EXPECT_TRUE(Game().isLevelComplete);
  EXPECT_TRUE(Hud().levelComplete->activeSelf());
  EXPECT_FALSE(Hud().gameover->activeSelf());
  EXPECT_EQ(Stored("LevelCounter"), 2);
}

TEST_F(FinishLineTest, SecondPlaceWinsWithOneStarLess) {
  CrossAfter(1);
  EXPECT_EQ(Racer().deadCounter, 1);
  EXPECT_TRUE(Hud().levelComplete->activeSelf());
  EXPECT_EQ(Stored("LevelCounter"), 2);
}

TEST_F(FinishLineTest, ThirdPlaceLosesHoweverWellTheRaceWent) {
  CrossAfter(2);
  EXPECT_TRUE(Racer().isRaceComplete);
  EXPECT_TRUE(Hud().gameover->activeSelf());
  EXPECT_FALSE(Hud().levelComplete->activeSelf());
  EXPECT_EQ(Hud().gameOverPrimaryText->text(), "YOU LOSE");
  EXPECT_EQ(Hud().gameOverSecondaryText->text(), "LEVEL FAILED");
  EXPECT_EQ(Stored("LevelCounter"), -1) << "a lost race stores no new level";
  EXPECT_EQ(Stored("AttemptNum"), 2);
}

TEST_F(FinishLineTest, ASecondCrossingCountsButDecidesNothing) {
  CrossAfter(0);
  Racer().onTriggerExit(*trigger);
  EXPECT_EQ(Finish().positionCounter, 2);
  EXPECT_EQ(Racer().deadCounter, 0);
  EXPECT_EQ(Stored("LevelCounter"), 2) << "the level is completed once";
}

TEST_F(FinishLineTest, TheRacerStopsRunningAtTheLine) {
  CrossAfter(0);
  const float z = Racer().transform().position().z;
  RunSeconds(1);
  EXPECT_NEAR(Racer().transform().position().z, z, 0.1f);
}

}  // namespace
