// The player's finish and the bonus finish line in the real game scene: the place decides the
// result, the stars and the screens that open.
#include <ostream>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "tests/game/race/RivalsScene.h"

namespace {

class FinishLineTest : public RivalsScene {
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

// Opponents that reach the line first push the player down the places, each once however often it
// crosses the line again (one that stops on it, or is pushed back over it).
struct AheadCase {
  std::vector<int> crossings;  // the opponents' crossings before the player's, by enemy index
  bool won;
  int starsLost;
};

void PrintTo(const AheadCase& c, std::ostream* out) {
  *out << "crossings of";
  for (int opponent : c.crossings) *out << " " << opponent;
}

class OpponentsAhead : public FinishLineTest, public testing::WithParamInterface<AheadCase> {};

TEST_P(OpponentsAhead, DecideThePlayersPlace) {
  for (int opponent : GetParam().crossings) Opponent(opponent).onTriggerExit(*trigger);
  Racer().onTriggerExit(*trigger);
  EXPECT_EQ(Hud().levelComplete->activeSelf(), GetParam().won);
  EXPECT_EQ(Hud().gameover->activeSelf(), !GetParam().won);
  EXPECT_EQ(Racer().deadCounter, GetParam().starsLost);
}

INSTANTIATE_TEST_SUITE_P(Crossings, OpponentsAhead,
                         testing::Values(AheadCase{{}, true, 0}, AheadCase{{1}, true, 1},
                                         AheadCase{{2, 2}, true, 1}, AheadCase{{1, 1, 1}, true, 1},
                                         AheadCase{{2, 1}, false, 0},
                                         AheadCase{{1, 2, 1}, false, 0}));

}  // namespace
