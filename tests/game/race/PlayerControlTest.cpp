// The player racer's start-up, movement, climbing, dive and the special creature moves.
#include "engine/input/Input.h"
#include "engine/services/CameraShake.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// Runs the racer on the fixture's plain track, with triggers and contacts mostly handed to it
// directly, so a test decides exactly when each one happens.
class PlayerControlTest : public RaceFixture {
 protected:
  // The first frame does the racer's start-up. Stored levels have to be written before it, or they
  // come too late to raise the speeds.
  void Start() { engine.runFrame(); }

  // Sideways offset of the model within its parent, so the racer's own movement along the track
  // doesn't disturb it.
  float X(Animals animal) { return player->Model(animal)->transform().localPosition().x; }
};

TEST_F(PlayerControlTest, StoredUpgradeLevelsRaiseBothSpeeds) {
  // Entries match creatures by index, and the player gains the whole level on both speeds.
  // Creature 3 has no entry and keeps its speed.
  const int levels[] = {2, 0, 1};
  StoredSettings::SetIntArray(StoredKeys::AnimalSkinLevel, levels);
  Start();
  EXPECT_FLOAT_EQ(player->_Creatures[0].defaultSpeed, kFast + 2);
  EXPECT_FLOAT_EQ(player->_Creatures[0].decreaseSpeed, kSlow + 2);
  EXPECT_FLOAT_EQ(player->_Creatures[1].defaultSpeed, kFast);
  EXPECT_FLOAT_EQ(player->_Creatures[2].decreaseSpeed, kSlow + 1);
  EXPECT_FLOAT_EQ(player->_Creatures[3].defaultSpeed, kFast);
}

TEST_F(PlayerControlTest, WithoutStoredLevelsTheSpeedsStayAsSet) {
  Start();
  for (const Creatures& creature : player->_Creatures) {
    EXPECT_FLOAT_EQ(creature.defaultSpeed, kFast);
    EXPECT_FLOAT_EQ(creature.decreaseSpeed, kSlow);
  }
}

TEST_F(PlayerControlTest, TheRacerRunsOnlyOnceTheRaceHasStarted) {
  Start();
  Become(*player, Animals::Leopard);
  RunSeconds(1);
  EXPECT_NEAR(player->transform().position().z, 0, 1e-3f);
  flow->isGameStart = true;
  RunSeconds(1);
  // One second at the fast speed covers kFast units; the slack leaves room for getting up to
  // speed.
  EXPECT_NEAR(player->transform().position().z, kFast, 0.25f);
  player->isRaceComplete = true;
  const float z = player->transform().position().z;
  RunSeconds(1);
  EXPECT_NEAR(player->transform().position().z, z, 0.05f);
}

TEST_F(PlayerControlTest, ABirdClimbsFastUpToItsMarkThenDrifts) {
  Start();
  flow->isGameStart = true;
  // The surface is set before the change of creature, so that the bird takes over already on air,
  // with gravity off.
  player->currentSurface = SurfaceType::air;
  player->distY = 3;
  Become(*player, Animals::Bird);
  ASSERT_FALSE(player->rb->useGravity());
  RunSeconds(0.25);
  // Below the mark the climb runs at half the fast speed, so a quarter of a second gives kFast /
  // 8.
  EXPECT_NEAR(player->transform().position().y, kFast * 0.5f * 0.25f, 0.1f);
  RunSeconds(1);
  const float y = player->transform().position().y;
  EXPECT_GE(y, 3);
  RunSeconds(1);
  // Past distY the bird still rises, but at only one unit a second.
  EXPECT_NEAR(player->transform().position().y, y + 1, 0.05f);
}

TEST_F(PlayerControlTest, ASnakeOnAGapHoldsItsHeightAndGrows) {
  Start();
  player->snakeHeight = 0.125f;
  player->currentSurface = SurfaceType::air;
  Become(*player, Animals::Snake);
  RunSeconds(0.5);
  // The snake is held at snakeHeight, set by hand here in place of an air trigger.
  EXPECT_NEAR(player->transform().position().y, 0.125f, 0.01f);
  EXPECT_FLOAT_EQ(player->Model(Animals::Snake)->transform().localScale().x, 3);
}

TEST_F(PlayerControlTest, TheTouchPadSteersOnBonusCoursesOnly) {
  Start();
  player->sensitivity = 600;
  auto& input = engine.system<engine::Input>();
  input.setVirtualAxis("Horizontal", 1);
  RunSeconds(1);
  // Off a bonus course the full axis changes nothing: the racer stays in its lane at -2.5.
  EXPECT_NEAR(player->transform().position().x, -2.5f, 1e-3f);

  flow->isBonusLevel = true;
  RunSeconds(1);
  EXPECT_FLOAT_EQ(player->h, 1);
  // Sensitivity 600 times 0.01 gives 6 units a second, so x goes from -2.5 to about 3.5.
  EXPECT_NEAR(player->transform().position().x, -2.5f + 600 * 0.01f * 1, 0.1f);

  input.setVirtualAxis("Horizontal", 0);
  const float x = player->transform().position().x;
  // Releasing the pad stops the sideways movement without any glide.
  RunSeconds(1);
  EXPECT_NEAR(player->transform().position().x, x, 1e-3f);
}

TEST_F(PlayerControlTest, TheMarkerFollowsTheCreaturesHeight) {
  // Marker heights are indexed by creature and set before start-up.
  player->pos[static_cast<size_t>(Animals::Elephant)] = 4;
  Start();
  Become(*player, Animals::Elephant);
  // Leaves the marker time to settle at its new height.
  RunSeconds(2);
  EXPECT_NEAR(player->playerTag->transform().localPosition().y, 4, 0.01f);
}

TEST_F(PlayerControlTest, StoppingRemovesEveryRunningShakeBeforeTheShortOne) {
  Start();
  auto& shakes = engine.system<engine::CameraShake>();
  for (int i = 0; i < 3; ++i) player->OnShakeCamera(false, true);
  ASSERT_EQ(shakes.shakeInstances().size(), 3u);
  // The old shakes go first and the short one is added after, so exactly one is left, with its own
  // strength.
  player->OnShakeCamera(true, false);
  ASSERT_EQ(shakes.shakeInstances().size(), 1u);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[0]->magnitude, 5);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[0]->roughness, 7.5f);
}

TEST_F(PlayerControlTest, StayingInWaterDrownsAfterTheTimer) {
  Start();
  player->onTriggerExit(Trigger("Water"));
  // The two checks put the drowning between 0.6 and 0.7 seconds after the water is met.
  RunSeconds(0.6);
  EXPECT_FALSE(player->isDrown);
  RunSeconds(0.1);
  EXPECT_TRUE(player->isDrown);
  EXPECT_TRUE(Param(*player, Animals::Leopard, "Dead"));
}

TEST_F(PlayerControlTest, BecomingASwimmerInTimeStopsTheTimer) {
  Start();
  for (const Animals swimmer : {Animals::Shark, Animals::Duck, Animals::Penguin}) {
    SCOPED_TRACE(std::string(AnimalName(swimmer)));
    // Each pass must meet the water as a creature that can't swim, or the countdown under test
    // would not be running.
    Become(*player, Animals::Leopard);
    player->onTriggerExit(Trigger("Water"));
    RunSeconds(0.5);
    Become(*player, swimmer);
    // The total of 1.5 seconds is well past the drowning time, so a countdown left running would
    // show.
    RunSeconds(1);
    EXPECT_FALSE(player->isDrown);
  }
}

TEST_F(PlayerControlTest, AMonkeyClimbsAndFallsWhenReplacedMidWall) {
  Start();
  flow->isGameStart = true;
  engine::GameObject& wall = Box("Wall", "Climb", {-2.5f, 4, 5}, {8, 8, 0.3f});
  Become(*player, Animals::Monkey);
  // Climbing begins from a contact that lasts, not from the change into a monkey.
  player->onCollisionStay(Hit(wall));
  EXPECT_TRUE(player->isClimbing);
  EXPECT_FALSE(player->rb->useGravity());
  EXPECT_TRUE(player->monkeyAnimator->getBool("Climbing"));

  Become(*player, Animals::Leopard);
  // The change alone is not what is tested: the next contact with the wall finds no monkey, ends
  // the climb and gives gravity back.
  player->onCollisionStay(Hit(wall));
  EXPECT_FALSE(player->isClimbing);
  EXPECT_TRUE(player->isFalling);
  EXPECT_TRUE(player->rb->useGravity());

  // Touching the floor ends the fall and leaves isClimbFall as the mark that one took place.
  player->onCollisionStay(Hit(*floor));
  EXPECT_FALSE(player->isFalling);
  EXPECT_TRUE(player->isClimbFall);
}

TEST_F(PlayerControlTest, AMonkeyFallingOntoTheWallHoldsOnAndClimbs) {
  Start();
  flow->isGameStart = true;
  engine::GameObject& wall = Box("Wall", "Climb", {-2.5f, 4, 5}, {8, 8, 0.3f});
  Become(*player, Animals::Monkey);
  // Without this downward speed the check on velocity would pass even if the contact never cleared
  // it.
  player->rb->setVelocity({0, -6, 0});
  player->onCollisionStay(Hit(wall));
  EXPECT_TRUE(player->isClimbing);
  EXPECT_FLOAT_EQ(player->rb->velocity().y, 0) << "the fall ends on the wall";
}

TEST_F(PlayerControlTest, TheTopOfTheWallEndsClimbingForTheRestOfTheRace) {
  Start();
  engine::GameObject& wall = Box("Wall", "Climb", {-2.5f, 4, 5}, {8, 8, 0.3f});
  Become(*player, Animals::Monkey);
  player->onCollisionStay(Hit(wall));
  // This trigger shares the wall's tag but stands for its top edge: entering it ends the climb,
  // while touching the wall starts one.
  player->onTriggerEnter(Trigger("Climb"));
  EXPECT_FALSE(player->isClimbing);
  EXPECT_TRUE(player->isCollisionExit);
  EXPECT_TRUE(player->rb->useGravity());
  // The racer is still a monkey on the same wall, so only isCollisionExit distinguishes this
  // contact from the first.
  player->onCollisionStay(Hit(wall));
  EXPECT_FALSE(player->isClimbing) << "only the first wall of a race is climbed";
}

TEST_F(PlayerControlTest, AClimbingMonkeyRisesUpTheWallItRunsInto) {
  Start();
  flow->isGameStart = true;
  // Here the contact comes from physics: the wall stands one unit ahead and the racer has to run
  // into it.
  Box("Wall", "Climb", {-2.5f, 4, 1}, {8, 8, 0.3f});
  Become(*player, Animals::Monkey);
  RunSeconds(1);
  ASSERT_TRUE(player->isClimbing) << "the racer runs into the wall";
  // The wall's friction holds the climb back a little; it never runs ahead of the speed.
  const float y = player->transform().position().y;
  RunSeconds(0.5);
  const float climbed = player->transform().position().y - y;
  // Over half a second the climb must cover 60 to 105 percent of what the slow speed would give.
  EXPECT_GT(climbed, kSlow * 0.5f * 0.6f);
  EXPECT_LT(climbed, kSlow * 0.5f * 1.05f);
  EXPECT_LT(player->transform().position().z, 1);
}

TEST_F(PlayerControlTest, ADiveBlocksTheNextUntilTheLanding) {
  Start();
  engine::Collider& dive = Trigger("DiveShark");
  player->onTriggerEnter(dive);
  EXPECT_TRUE(player->isDiveShark);
  EXPECT_TRUE(Param(*player, Animals::Shark, "Dive"));
  // The Dive parameter is a short pulse that is gone after 0.2 seconds, while isDiveShark stays
  // set until the landing.
  RunSeconds(0.2);
  EXPECT_FALSE(Param(*player, Animals::Shark, "Dive"));
  RunSeconds(1.35);
  EXPECT_TRUE(player->isDiveShark);
  // The checks fall at 1.55 and 1.7 seconds, so the block lifts between them.
  RunSeconds(0.15);
  EXPECT_FALSE(player->isDiveShark);
}

TEST_F(PlayerControlTest, AnAirTriggerSetsTheSnakesHeightByTheGround) {
  Start();
  player->onTriggerEnter(Trigger("Air"));
  EXPECT_FLOAT_EQ(player->snakeHeight, 0.125f);
  // Moved through the body and not the transform. From 8.6 the snake's height becomes 8.715,
  // against 0.125 on the floor.
  player->rb->setPosition({-2.5f, 8.6f, 0});
  player->onTriggerEnter(Trigger("Air"));
  EXPECT_FLOAT_EQ(player->snakeHeight, 8.715f);
}

TEST_F(PlayerControlTest, ThePenguinSlidesFromSideToSideUntilStopped) {
  Start();
  player->currentSurface = SurfaceType::ice;
  Become(*player, Animals::Penguin);
  EXPECT_EQ(player->multiply, 1);
  RunSeconds(0.8);
  // One swing from side to side takes about 0.75 seconds: near 0.5 after 0.8 seconds and near -0.5
  // after 1.55.
  EXPECT_NEAR(X(Animals::Penguin), 0.5f, 0.05f);
  RunSeconds(0.75);
  EXPECT_NEAR(X(Animals::Penguin), -0.5f, 0.05f);
  player->StopAnimatePenguine();
  RunSeconds(1);
  // The model comes to rest at -0.04, not at zero.
  EXPECT_NEAR(X(Animals::Penguin), -0.04f, 1e-3f);
}

TEST_F(PlayerControlTest, TheTurtleSpinActsOnlyForATurtle) {
  Start();
  engine::GameObject& turtle = *player->Model(Animals::Turtle);
  // The leopard is on show, so the call must leave the turtle's model alone.
  player->AnimateTurtle(true);
  EXPECT_FALSE(engine::tween::isTweening(turtle));
  EXPECT_FALSE(Param(*player, Animals::Turtle, "Hide"));

  player->currentSurface = SurfaceType::turtle;
  Become(*player, Animals::Turtle);
  ASSERT_TRUE(engine::tween::isTweening(turtle));
  // Changing creature first makes the stop call arrive too late: the spin and the Hide parameter
  // both stay on.
  Become(*player, Animals::Leopard);
  player->AnimateTurtle(false);
  EXPECT_TRUE(engine::tween::isTweening(turtle)) << "stopping needs the turtle too";
  EXPECT_TRUE(Param(*player, Animals::Turtle, "Hide"));
}

TEST_F(PlayerControlTest, DucklingsSetOffOneByOneAndStopAtOnce) {
  Start();
  engine::GameObject& duck = *player->Model(Animals::Duck);
  // Counts the ducklings with a running tween, which tells paddling apart from the Swimming
  // parameter.
  auto paddling = [&] {
    int count = 0;
    for (int i = 0; i < 6; ++i)
      count += engine::tween::isTweening(duck.transform().child(i).gameObject());
    return count;
  };
  player->startRoutine(player->AnimateDucks(true));
  EXPECT_EQ(paddling(), 1);
  // Starts are about a quarter of a second apart: the first at once, the second by 0.26 and the
  // sixth, five gaps later, by 1.26.
  RunSeconds(0.26);
  EXPECT_EQ(paddling(), 2);
  RunSeconds(1);
  EXPECT_EQ(paddling(), 6);
  EXPECT_TRUE(
      duck.transform().child(5).gameObject().getComponent<engine::Animator>()->getBool("Swimming"));

  // Swimming is cleared in the same call, but the tweens get 0.6 seconds to end, with the duckling
  // back at x 0.
  player->startRoutine(player->AnimateDucks(false));
  EXPECT_FALSE(
      duck.transform().child(0).gameObject().getComponent<engine::Animator>()->getBool("Swimming"));
  RunSeconds(0.6);
  EXPECT_EQ(paddling(), 0);
  EXPECT_NEAR(duck.transform().child(3).localPosition().x, 0, 1e-4f);
}

}  // namespace
