// The racers' contacts with the track: surface triggers, branches, javelins, axes and gaps.
#include "engine/physics/MeshCollider.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// The tests reach the racers' handlers in two ways. Most pass a made-up contact directly to
// onTriggerEnter, onTriggerExit or onCollisionEnter, which fixes the moment exactly; the others
// place real boxes in the lane and run frames until physics brings the racer to them.
class TrackContactsTest : public RaceFixture {
 protected:
  TrackContactsTest() { engine.runFrame(); }

  // A branch across the player's lane: a blocking box whose children are loose pieces.
  engine::GameObject& Branch(float z) {
    // The box stands on the floor, from y = 0 to 1.6, and is 0.8 deep, so its near face lies at z
    // - 0.4.
    engine::GameObject& branch = Box("Branch", "Branch", {-2.5f, 0.8f, z}, {2.4f, 1.6f, 0.8f});
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& piece = engine.createObject("Piece", &branch.transform());
      // Until the branch breaks, its pieces have no active collider and are frozen in place;
      // breaking has to reverse both.
      piece.addComponent<engine::MeshCollider>().setEnabled(false);
      piece.addComponent<engine::Rigidbody>().setConstraints(
          engine::RigidbodyConstraints::FreezeAll);
    }
    return branch;
  }

  // Each call makes a new javelin, kinematic so that it hangs still, and at z = 30, well away from
  // a racer at the start.
  engine::GameObject& Javelin() {
    engine::GameObject& javelin = Box("Javelin", "Javelin", {-2.5f, 1, 30}, {0.1f, 0.1f, 1});
    javelin.addComponent<engine::Rigidbody>().setIsKinematic(true);
    return javelin;
  }
};

TEST_F(TrackContactsTest, ABonusCourseIgnoresSurfaceTriggers) {
  flow->isBonusLevel = true;
  // The flag starts on so that the test would notice if the handler cleared it, as it does for
  // triggers on a normal course.
  player->startWaterTime = true;
  player->waterTime = 0.2f;
  player->onTriggerExit(Trigger("Water"));
  EXPECT_EQ(player->currentSurface, SurfaceType::ground);
  EXPECT_TRUE(player->startWaterTime);
  player->onTriggerExit(Trigger("FinishLine"));
  EXPECT_EQ(finish->positionCounter, 0);
  EXPECT_FALSE(player->isRaceComplete);
}

// All three triggers stop the drowning timer, but only Respawn runs the surface rules, which
// replace the marker speed of 1 with the leopard's 12. It also becomes the racer's respawn point.
TEST_F(TrackContactsTest, LeavingRespawnReRunsTheRulesButHuntersAndAxesDoNot) {
  struct Case {
    const char* tag;
    bool rules;
  };
  for (const Case c : {Case{"Respawn", true}, Case{"Hunter", false}, Case{"Axe", false}}) {
    SCOPED_TRACE(c.tag);
    player->speed = 1;
    player->startWaterTime = true;
    engine::Collider& trigger = Trigger(c.tag);
    player->onTriggerExit(trigger);
    EXPECT_FLOAT_EQ(player->speed, c.rules ? kFast : 1);
    EXPECT_FALSE(player->startWaterTime);
    if (c.rules) {
      EXPECT_EQ(player->respawn.get(), &trigger.gameObject());
    }
  }
}

// The player is still the leopard from the fixture. Leaving the trigger stores the surface, runs
// its rules and then sets up the hint, moving the hand under button 2, the shark's.
TEST_F(TrackContactsTest, EnteringWaterAsALandCreatureShowsTheSharkHint) {
  player->onTriggerExit(Trigger("Water"));
  EXPECT_EQ(player->currentSurface, SurfaceType::water);
  EXPECT_TRUE(player->startWaterTime);
  EXPECT_FLOAT_EQ(player->speed, kSlow);
  EXPECT_TRUE(player->handImage->gameObject().activeSelf());
  EXPECT_EQ(player->handImage->transform().parent(), &ui->animalButtons[2]->transform());
  EXPECT_EQ(player->huntingText->text(), "TRANSFORM SHARK \nTO SWIM");
  EXPECT_TRUE(engine::tween::isTweening(ui->animalButtons[2]->gameObject()));

  // A duck swims at once: the hand and the text go, the shark button keeps pulsing.
  Become(*player, Animals::Duck);
  EXPECT_FALSE(player->startWaterTime);
  EXPECT_FALSE(player->handImage->gameObject().activeSelf());
  EXPECT_FALSE(player->huntingText->gameObject().activeSelf());
  EXPECT_TRUE(engine::tween::isTweening(ui->animalButtons[2]->gameObject()));
}

TEST_F(TrackContactsTest, ASharkEntersWaterWithoutHintOrTimer) {
  // On the ground the shark runs at 5, so the 12 checked below can only come from the water rules.
  Become(*player, Animals::Shark);
  player->onTriggerExit(Trigger("Water"));
  EXPECT_FALSE(player->startWaterTime);
  EXPECT_FALSE(player->handImage->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(player->speed, kFast);
}

// After a break the same racer cannot break another branch for about a second: the second one
// holds at 0.9 seconds and gives way at 1.1.
TEST_F(TrackContactsTest, AGiantBreaksABranchAndASecondWithinASecondBlocks) {
  engine::GameObject& first = Branch(10);
  engine::GameObject& second = Branch(12);
  Become(*player, Animals::Leopard);
  player->onCollisionEnter(Hit(first));
  EXPECT_TRUE(first.getComponent<engine::BoxCollider>()->enabled()) << "a leopard is blocked";

  Become(*player, Animals::Elephant);
  // The same branch is hit again, now by a giant, so the creature is the only thing that has
  // changed.
  player->onCollisionEnter(Hit(first));
  EXPECT_FALSE(first.getComponent<engine::BoxCollider>()->enabled());
  engine::GameObject& piece = first.transform().child(0).gameObject();
  EXPECT_TRUE(piece.getComponent<engine::MeshCollider>()->enabled());
  EXPECT_EQ(piece.getComponent<engine::Rigidbody>()->constraints(),
            engine::RigidbodyConstraints::None);

  RunSeconds(0.9);
  player->onCollisionEnter(Hit(second));
  EXPECT_TRUE(second.getComponent<engine::BoxCollider>()->enabled());
  RunSeconds(0.2);
  player->onCollisionEnter(Hit(second));
  EXPECT_FALSE(second.getComponent<engine::BoxCollider>()->enabled());

  // The pieces lose their colliders after 4 seconds and vanish after 5.
  RunSeconds(2.95);
  // The runs since the break add up to 0.9 + 0.2 + 2.95 = 4.05 seconds; the last one brings them
  // to 5.05.
  EXPECT_FALSE(piece.getComponent<engine::MeshCollider>()->enabled());
  EXPECT_TRUE(piece.activeSelf());
  RunSeconds(1);
  EXPECT_FALSE(piece.activeSelf());
}

// Here physics makes the contact. The racer already touches the branch when it changes, so the
// break must not depend on a fresh collision.
TEST_F(TrackContactsTest, ARacerBlockedByABranchBreaksItOnceItTurnsGiant) {
  engine::GameObject& branch = Branch(6);
  flow->isGameStart = true;
  // At speed 12 the racer would cover 18 in this time, far beyond the branch's near face at 5.6,
  // so it is certain to be pressed against it.
  RunSeconds(1.5);
  EXPECT_TRUE(branch.getComponent<engine::BoxCollider>()->enabled());
  const float blocked = player->transform().position().z;
  EXPECT_LT(blocked, 5.6f) << "the leopard stands pressed against the branch";

  Become(*player, Animals::Elephant);
  RunSeconds(0.1);
  EXPECT_FALSE(branch.getComponent<engine::BoxCollider>()->enabled());
  RunSeconds(1);
  EXPECT_GT(player->transform().position().z, blocked + 1) << "and runs on";
}

TEST_F(TrackContactsTest, GiantsShrugOffJavelinsAndAHitRacerIgnoresMore) {
  for (const Animals giant : {Animals::Elephant, Animals::Bull}) {
    Become(*player, giant);
    engine::GameObject& javelin = Javelin();
    player->onCollisionEnter(Hit(javelin));
    EXPECT_FALSE(player->isDead);
    // The giant knocks the javelin loose: its collider goes off and its body stops being
    // kinematic, so it drops without blocking the way.
    EXPECT_FALSE(javelin.getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(javelin.getComponent<engine::Rigidbody>()->isKinematic());
  }

  Become(*player, Animals::Camel);
  player->onCollisionEnter(Hit(Javelin()));
  EXPECT_TRUE(player->isDead);
  EXPECT_FLOAT_EQ(player->speed, 0);
  EXPECT_TRUE(Param(*player, Animals::Camel, "Dead"));
  EXPECT_EQ(player->rb->constraints(), engine::RigidbodyConstraints::FreezeAll);

  // The constraints are released by hand so that a second hit, if it were handled, would show by
  // freezing the body again.
  player->rb->setConstraints(engine::RigidbodyConstraints::None);
  player->onCollisionEnter(Hit(Javelin()));
  EXPECT_EQ(player->rb->constraints(), engine::RigidbodyConstraints::None);
}

TEST_F(TrackContactsTest, AJavelinDropsAndGoesAfterFiveSeconds) {
  engine::GameObject& javelin = Javelin();
  // The reference turns false once the object is destroyed, so it can be tested where a plain
  // pointer would be left dangling.
  engine::Ref<engine::GameObject> ref(javelin);
  player->onCollisionEnter(Hit(javelin));
  RunSeconds(4.9);
  EXPECT_TRUE(ref);
  RunSeconds(0.2);
  EXPECT_FALSE(ref);
}

// The turtle must leave the axe's collider on, because the same axe goes on to strike the
// opponent, and that hit switches it off.
TEST_F(TrackContactsTest, ATurtleShrugsOffAxesAndOthersAreStruck) {
  engine::GameObject& axe = Box("Axe", "Axe", {-2.5f, 1, 5}, {0.2f, 1, 0.2f}, true);
  Become(*player, Animals::Turtle);
  player->onTriggerEnter(*axe.getComponent<engine::Collider>());
  EXPECT_FALSE(player->isDead);
  EXPECT_TRUE(axe.getComponent<engine::Collider>()->enabled());

  auto& enemy = Racer<Enemy>("Enemy", 0);
  Become(enemy, Animals::Spider);
  enemy.onTriggerEnter(*axe.getComponent<engine::Collider>());
  EXPECT_TRUE(enemy.isDead);
  EXPECT_TRUE(enemy.isTurtleDead);
  EXPECT_FLOAT_EQ(enemy.speed, 0);
  EXPECT_FALSE(axe.getComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(Param(enemy, Animals::Spider, "Dead"));
}

TEST_F(TrackContactsTest, ATrunkBridgeStopsAllButTheSquirrelAndCollectsItsPieces) {
  // The handler finds parts by position: the walkway has to be the bridge's first child, and the
  // trigger's first child becomes the respawn point. Keep this creation and parenting order.
  engine::GameObject& bridge = engine.createObject("Bridge");
  Box("Walkway", "Ground", {-2.5f, 0, 12}, {1.8f, 0.4f, 19})
      .transform()
      .setParent(&bridge.transform());
  engine::GameObject& trigger = Box("Trunk", "Trunk", {-2.5f, 0, 3.5f}, {2.2f, 5, 1}, true);
  trigger.transform().setParent(&bridge.transform());
  for (int i = 0; i < 6; ++i) {
    engine::GameObject& child = engine.createObject("Child", &trigger.transform());
    // Only children 4 and 5 get a body, which is why two pieces are collected. Entering again as
    // the squirrel adds the same two, giving 4, since the list is not cleared.
    if (i >= 4) child.addComponent<engine::Rigidbody>().setIsKinematic(true);
  }

  player->onTriggerEnter(*trigger.getComponent<engine::Collider>());
  EXPECT_FLOAT_EQ(player->speed, 0);
  EXPECT_EQ(player->currentTrunk.get(), &trigger);
  EXPECT_EQ(player->respawn.get(), &trigger.transform().child(0).gameObject());
  EXPECT_EQ(player->trunkPath.get(),
            bridge.transform().child(0).gameObject().getComponent<engine::BoxCollider>());
  EXPECT_EQ(player->trunksRB.size(), 2u);

  Become(*player, Animals::Squirrel);
  const float squirrelSpeed = player->speed;
  player->onTriggerEnter(*trigger.getComponent<engine::Collider>());
  EXPECT_FLOAT_EQ(player->speed, squirrelSpeed);
  EXPECT_EQ(player->trunksRB.size(), 4u) << "the pieces of every bridge met stay listed";
}

// Landing off a bump at the bridge's foot knocks the stopped racer forward. It waits where it
// stopped for the squirrel; drifting through the trigger would break the bridge under it.
TEST_F(TrackContactsTest, ARacerStoppedAtABridgeStaysThereWhenKnocked) {
  // The trigger covers z = 3.5 to 4.5 and is tall enough, from y = -11 to 13, that a racer cannot
  // pass over it.
  engine::GameObject& trigger = Box("Trunk", "Trunk", {-2.5f, 1, 4}, {2.2f, 24, 1}, true);
  Become(*player, Animals::Elephant);
  flow->isGameStart = true;
  RunSeconds(1);
  // These two are preconditions: unless the racer really stopped at the bridge, the knock below
  // would prove nothing.
  ASSERT_EQ(player->currentTrunk.get(), &trigger);
  ASSERT_FLOAT_EQ(player->speed, 0);
  const float stoppedAt = player->transform().position().z;
  // Left unchecked, this speed could carry the racer up to 4 in one second, right through a
  // trigger only 1 deep.
  player->rb->setVelocity({0, 0, 4});
  RunSeconds(1);
  EXPECT_NEAR(player->transform().position().z, stoppedAt, 0.1f);
  EXPECT_FALSE(player->isTrunkFall);
  EXPECT_EQ(player->currentSurface, SurfaceType::ground);
}

// With the floor off, the player drops onto the catcher, whose top is at -4.75. The hit counts the
// fall and disables the catcher, letting the racer through to the pit floor at -9.
TEST_F(TrackContactsTest, AGapCountsOneFallAndTheCatcherRearmsAfterTwoSeconds) {
  engine::GameObject& catcher = Box("Catcher", "Air", {-2.5f, -5, 10}, {6, 0.5f, 20});
  Box("Pit floor", "Untagged", {-2.5f, -9.5f, 10}, {6, 1, 20});
  floor->setActive(false);
  RunSeconds(1.5);
  EXPECT_EQ(player->deadCounter, 1);
  EXPECT_TRUE(player->isFall);
  EXPECT_TRUE(Param(*player, Animals::Leopard, "Dead"));
  EXPECT_FALSE(catcher.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_LT(player->transform().position().y, -6);
  RunSeconds(1.5);
  // The catcher is solid again while the racer lies beneath it, so the further two seconds must
  // not add a second fall.
  EXPECT_TRUE(catcher.getComponent<engine::BoxCollider>()->enabled());
  RunSeconds(2);
  EXPECT_EQ(player->deadCounter, 1);
}

// The counter checked is the player's, although the opponent fell; the opponent itself is only
// marked with isFall.
TEST_F(TrackContactsTest, AnOpponentsGapFallCountsForThePlayer) {
  auto& enemy = Racer<Enemy>("Enemy", 0);
  engine::GameObject& catcher = Box("Catcher", "Air", {0, -5, 10}, {1, 0.5f, 1});
  enemy.onCollisionEnter(Hit(catcher));
  EXPECT_EQ(player->deadCounter, 1);
  EXPECT_TRUE(enemy.isFall);
}

// No frame runs during this test, so every change comes from the direct handler calls, even though
// the gap's box overlaps the player's lane.
TEST_F(TrackContactsTest, TheGroundEndsTheSnakesCoilAndLiftsThePoleAway) {
  engine::GameObject& gap = Box("Gap", "Air", {0, 4, 0}, {8.6f, 16, 1}, true);
  engine::GameObject& pole = engine.createObject("Pole", &gap.transform());
  player->onTriggerExit(*gap.getComponent<engine::Collider>());
  EXPECT_TRUE(player->isSnakeOnPath);
  EXPECT_EQ(player->snakeAirPath.get(), &pole);
  EXPECT_EQ(player->currentSurface, SurfaceType::air);

  Become(*player, Animals::Snake);
  engine::GameObject& snake = *player->Model(Animals::Snake);
  EXPECT_FALSE(player->rb->useGravity());
  // With a pole on its path the snake model is moved 0.84 forward within the racer, while the
  // racer's own body only loses its gravity.
  EXPECT_NEAR(snake.transform().localPosition().z, 0.84f, 1e-5f);

  // Reaching the ground clears the path flag and restores gravity at once, but the model is
  // brought back by a tween, so it is still moving here.
  player->onTriggerExit(Trigger("Ground"));
  EXPECT_FALSE(player->isSnakeOnPath);
  EXPECT_TRUE(player->rb->useGravity());
  EXPECT_TRUE(engine::tween::isTweening(snake));
}

}  // namespace
