/*
 * Hands surface triggers and branch collisions straight to the opponents' handlers, then runs
 * frames until the creature on show changes. An event may only plan a change, which is carried out
 * later, so the tests measure the wait and check what a second event does to a pending plan.
 * Load() comes first, since it supplies the opponents, and what the level offers is set before an
 * air trigger is left, because that decides the flier. One test also restarts the game to see
 * stored upgrades read into new speeds.
 */
#include "game/race/Enemy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/progression/UpgradeManager.h"
#include "tests/game/race/RivalsScene.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class EnemyTest : public RivalsScene {
 protected:
  // Turns the opponent back into the leopard with no plan pending.
  void Reset(Enemy& enemy) {
    // The trials reuse one opponent. Were the planned creature still on show, the next wait would
    // end at once and measure nothing.
    enemy.OnChangeCreatrue("Leopard");
    enemy.isWaterTrigger = false;
  }
};

struct PlanCase {
  const char* tag;
  Animals creature;
  // Bounds of the delay in seconds; equal bounds mean a fixed delay.
  double from, to;
};

TEST_F(EnemyTest, EachSurfacePlansItsCreatureAfterADelayDrawnFromItsRange) {
  Load();
  // With neither snake nor spider on offer, the air trigger leads to the bird.
  OfferInLevel(Animals::Snake, false);
  OfferInLevel(Animals::Spider, false);
  Enemy& enemy = Opponent(1);
  for (const PlanCase& plan :
       {PlanCase{"Desert", Animals::Camel, 0.75, 2}, PlanCase{"Turtle", Animals::Turtle, 0.75, 1.5},
        PlanCase{"Air", Animals::Bird, 0, 0}}) {
    SCOPED_TRACE(plan.tag);
    engine::BoxCollider& trigger = Trigger(plan.tag);
    std::vector<double> delays;
    // If the draws are uniform, 40 trials all miss a given quarter of the range about once in
    // 100,000 runs (0.75 to the 40th power).
    for (int trial = 0; trial < 40; ++trial) {
      Reset(enemy);
      enemy.onTriggerExit(trigger);
      const double delay = SecondsUntil([&] { return Shown(enemy) == plan.creature; });
      ASSERT_GE(delay, 0) << "the plan was never carried out";
      delays.push_back(delay);
    }
    // Air has a delay of 0 but still shows its bird a frame later, hence the lower bound of at
    // least one frame.
    const auto [low, high] = std::minmax_element(delays.begin(), delays.end());
    // A wait ends on the first frame at or after its time.
    EXPECT_GE(*low, std::max(plan.from, kFrame) - 1e-6);
    EXPECT_LE(*high, plan.to + kFrame + 1e-6);
    const double spread = plan.to - plan.from;
    // The draws must reach both outer quarters, so a fixed delay fails. Desert has a spread of
    // 1.25, so the shortest may be at most 1.0625 plus a frame and the longest at least 1.6875.
    EXPECT_LE(*low, plan.from + spread / 4 + kFrame + 1e-6);
    EXPECT_GE(*high, plan.to - spread / 4);
  }
}

TEST_F(EnemyTest, WaterMetWithAPlanPendingKeepsTheOldCreatureSlowAndAfloat) {
  Load();
  Enemy& enemy = Opponent(2);
  enemy.onTriggerExit(Trigger("Desert"));
  // No frame runs between the two triggers, so the camel is still only planned when the water is
  // met.
  enemy.onTriggerExit(Trigger("Water"));
  EXPECT_EQ(Shown(enemy), Animals::Leopard);
  EXPECT_EQ(enemy.currentSurface, SurfaceType::water);
  EXPECT_FLOAT_EQ(enemy.speed, enemy._Creatures[0].decreaseSpeed);

  ASSERT_GE(SecondsUntil([&] { return Shown(enemy) == Animals::Camel; }), 0);
  // Three seconds outlast the longest delay in the surface table above, 2, so a plan made by the
  // water would show by now.
  RunSeconds(3);
  EXPECT_EQ(Shown(enemy), Animals::Camel) << "the water planned nothing of its own";
  EXPECT_FALSE(enemy.isDrown);
  EXPECT_FALSE(enemy.isDead);
  EXPECT_FALSE(Hud().gameover->activeSelf());
}

struct AirCase {
  bool snakeShown, spiderShown;
  Animals flier;
};

TEST_F(EnemyTest, OnAirTheOpponentTakesTheSnakeThenTheSpiderThenTheBird) {
  Load();
  Enemy& enemy = Opponent(1);
  for (const AirCase& c :
       {AirCase{true, true, Animals::Snake}, AirCase{false, true, Animals::Spider},
        AirCase{false, false, Animals::Bird}}) {
    SCOPED_TRACE(AnimalName(c.flier));
    Reset(enemy);
    OfferInLevel(Animals::Snake, c.snakeShown);
    OfferInLevel(Animals::Spider, c.spiderShown);
    enemy.onTriggerExit(Trigger("Air"));
    // The air plan has no delay, so two frames are enough.
    engine.runFrames(2);
    EXPECT_EQ(Shown(enemy), c.flier);
  }
}

TEST_F(EnemyTest, TheSnakeCoilsAroundThePoleOfItsLaneOrCrossesUncoiledWithoutOne) {
  Load();
  OfferInLevel(Animals::Snake, true);
  Enemy& second = Opponent(2);
  // Opponent 2 takes child 2 as its pole, so the trigger needs three children.
  engine::BoxCollider& poles = Trigger("Air", 3);
  second.onTriggerExit(poles);
  EXPECT_EQ(second.snakeAirPath.get(), &poles.transform().child(2).gameObject());
  EXPECT_TRUE(second.isEnemySnakeOnPath);

  Enemy& first = Opponent(1);
  // The capture must exist before the trigger is left, or the warning would be missed.
  engine::LogCapture log;
  first.onTriggerExit(Trigger("Air", 1));
  EXPECT_EQ(log.count(engine::LogLevel::warning, "has no pole"), 1);
  EXPECT_FALSE(first.snakeAirPath);
  EXPECT_FALSE(first.isEnemySnakeOnPath);
  engine.runFrames(2);
  EXPECT_EQ(Shown(first), Animals::Snake);
}

TEST_F(EnemyTest, StoredUpgradeLevelsAddHalfTheirLevelToTheFirstEightCreatures) {
  Load();
  // Copied by value before the restart, which brings in the speeds with the stored bonus.
  std::vector<float> before, second;
  for (const Creatures& creature : Opponent(1)._Creatures) before.push_back(creature.defaultSpeed);
  for (const Creatures& creature : Opponent(2)._Creatures) second.push_back(creature.defaultSpeed);

  // Halves are whole numbers: 1 gives 0, 2 gives 1, 3 is read as 2 and gives 1, and -4 is read as
  // 0. The last two entries show that creatures 8 and 9 gain nothing even at level 2.
  const std::vector<int> levels = {1, 2, 3, -4, 0, 0, 0, 0, 2, 2};
  StoredSettings::SetIntArray("Enemy1AnimalSkinLevel", levels);
  Game().OnRestartGame();
  RunToReload();

  // Levels outside 0..2 are damaged data and read as the nearest bound.
  const std::vector<float> bonus = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < bonus.size(); ++i) {
    SCOPED_TRACE(AnimalName(static_cast<Animals>(i)));
    EXPECT_FLOAT_EQ(Opponent(1)._Creatures[i].defaultSpeed, before[i] + bonus[i]);
  }
  EXPECT_EQ(Opponent(1)._UpgradeManager->animalSkinLevel,
            (std::vector<int>{1, 2, 2, 0, 0, 0, 0, 0, 2, 2}))
      << "the upgrades go on from the levels as read";
  // Creature 1 gains a point for the first opponent, so levels leaking across would show here.
  EXPECT_FLOAT_EQ(Opponent(2)._Creatures[1].defaultSpeed, second[1])
      << "the second opponent reads its own levels";
}

struct BranchCase {
  const char* creature;
  bool brokenAtOnce;
};

TEST_F(EnemyTest, AGiantBreaksABranchAtOnceAndEveryOpponentBreaksItWhenThePlanArrives) {
  Load();
  Enemy& enemy = Opponent(1);
  for (const BranchCase& c : {BranchCase{"Elephant", true}, BranchCase{"Leopard", false}}) {
    SCOPED_TRACE(c.creature);
    enemy.OnChangeCreatrue(c.creature);
    enemy.isBranchCollided = false;
    engine::BoxCollider& branch = Trigger("Branch");
    // The branch has to be solid, as it is met through a collision and not a trigger.
    branch.setIsTrigger(false);
    engine::GameObject& piece = engine.createObject("Piece", &branch.transform());
    piece.addComponent<engine::Rigidbody>().setIsKinematic(true);

    engine::Collision hit;
    hit.collider = &branch;
    enemy.onCollisionEnter(hit);
    EXPECT_EQ(!branch.enabled(), c.brokenAtOnce);
    EXPECT_TRUE(enemy.isCollidedBranch);

    // The flag drops when the plan is carried out. By then both cases show the elephant and the
    // branch is broken; the leopard's turn back follows as a separate wait.
    ASSERT_GE(SecondsUntil([&] { return !enemy.isCollidedBranch; }, 2.1), 0);
    EXPECT_EQ(Shown(enemy), Animals::Elephant);
    EXPECT_FALSE(branch.enabled());
    ASSERT_GE(SecondsUntil([&] { return Shown(enemy) == Animals::Leopard; }, 2.1), 0);
  }
}

TEST_F(EnemyTest, AGapRightAfterABranchIsCrossedAsTheFlierNotTheLeopard) {
  Load();
  OfferInLevel(Animals::Snake, false);
  OfferInLevel(Animals::Spider, false);
  Enemy& enemy = Opponent(1);
  engine::BoxCollider& branch = Trigger("Branch");
  branch.setIsTrigger(false);
  engine::Collision hit;
  hit.collider = &branch;
  enemy.onCollisionEnter(hit);
  ASSERT_GE(SecondsUntil([&] { return !enemy.isCollidedBranch; }, 2.1), 0);

  // The turn back to the leopard is still pending when the gap is met.
  enemy.onTriggerExit(Trigger("Air"));
  ASSERT_GE(SecondsUntil([&] { return Shown(enemy) == Animals::Bird; }, 0.1), 0);
  // The result is ignored on purpose: the wait ends early only if the bird is replaced, and the
  // next line checks that.
  SecondsUntil([&] { return Shown(enemy) != Animals::Bird; }, 2.1);
  EXPECT_EQ(Shown(enemy), Animals::Bird) << "the turn back after the branch is stale";
}

}  // namespace
