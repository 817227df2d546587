/*
 * Puts racers through their deaths in a loaded race and checks what stops, when the offer appears
 * and how a revive leaves the racer. A player's death follows one path: a flag is set or a trigger
 * contact is imitated, OnGameOver() runs as a routine, simulated time passes until the offer
 * shows, and OnRewardContinueGame() revives. The state left by the death decides the creature and
 * the place of the revive. Opponents get no offer and come back by themselves after two seconds.
 * Tests that loop over cases restart the race for each one and must fetch the racers again after
 * the reload.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/race/Character.h"
#include "tests/game/race/RivalsScene.h"

namespace {

class CharacterDeathTest : public RivalsScene {
 protected:
  void SetUp() override { Load(); }

  // Drowning begins with leaving the "Water" trigger, not with entering it, and needs no further
  // call: the player's own water timer does the rest.
  void IntoWater() { ThePlayer().onTriggerExit(Trigger("Water")); }

  // A fall into a gap: the catcher's steps of the track contacts.
  void FallIntoGap() {
    Player& player = ThePlayer();
    // The flag goes up before the routine starts, because it is what tells this death from those
    // marked by isDead or isClimbFall.
    player.isFall = true;
    player.startRoutine(player.OnGameOver());
  }

  // The offer counts as shown only when the panel, the reward button and the panel's fourth child
  // are all active. The child is found by position, so reordering the panel's children breaks this
  // check.
  bool OfferShown() {
    return Hud().gameover->activeSelf() && Hud().rewardButton->activeSelf() &&
           Hud().gameover->transform().child(3).gameObject().activeSelf();
  }

  // True only when both opponents are enabled and have moving bodies, so a false result means at
  // least one of them is stopped, not necessarily both. It reads rb, and the test that uses it
  // calls Body() on both opponents first.
  bool OpponentsRunning() {
    return Opponent(1).enabled() && Opponent(2).enabled() && !Opponent(1).rb->isKinematic() &&
           !Opponent(2).rb->isKinematic();
  }
};

// drownStarted tells whether isDrown was seen before the change of creature, and drowned whether
// it still holds afterwards. A late rescue therefore has the first true and the second false.
struct SaveCase {
  double after;  // seconds on water before the change
  const char* swimmer;
  bool drownStarted, drowned;
};

TEST_F(CharacterDeathTest, ASwimmerInTimeOrWithinTheFollowingRealSecondIsSaved) {
  for (const SaveCase& c :
       {SaveCase{0.5, "Shark", false, false}, SaveCase{1.4, "Duck", true, false},
        SaveCase{1.4, "Penguin", true, false}, SaveCase{2.0, "Shark", true, true}}) {
    SCOPED_TRACE(std::string(c.swimmer) + " after " + std::to_string(c.after));
    Game().OnRestartGame();
    RunToReload();
    // Fetched inside the loop, since each case reloads the scene.
    Player& player = ThePlayer();
    IntoWater();
    ASSERT_TRUE(player.startWaterTime);
    bool drownStarted = false;
    // Steps at 60 frames a second: 0.5 seconds is 30 frames, 1.4 is 84 and 2.0 is 120.
    for (int frame = 0; frame < c.after * 60; ++frame) {
      engine.runFrame();
      // Remembers that isDrown was ever raised, because a rescue in time lowers it again before
      // the checks.
      drownStarted = drownStarted || player.isDrown;
    }
    Hud().OnTransformPlayer(c.swimmer);
    // Runs on for longer than the second of grace, so a drowning that the swimmer failed to cancel
    // would have shown its offer by now.
    RunSeconds(1.5);
    EXPECT_EQ(drownStarted, c.drownStarted);
    EXPECT_EQ(player.isDrown, c.drowned);
    EXPECT_EQ(OfferShown(), c.drowned);
    if (!c.drowned) {
      EXPECT_FLOAT_EQ(player.waterTime, 0);
    }
  }
}

TEST_F(CharacterDeathTest, DrowningStopsGameTimeWhileTheCountdownRunsInRealTime) {
  IntoWater();
  // Simulated seconds go on passing once game time has stopped; otherwise the countdown below
  // could not move.
  RunSeconds(2);
  ASSERT_TRUE(OfferShown());
  EXPECT_EQ(engine.time().timeScale, 0);
  const double gameTime = engine.time().time;
  RunSeconds(2);
  // Exact equality is intended: with a time scale of 0, not even one frame may add to game time.
  EXPECT_EQ(engine.time().time, gameTime);
  EXPECT_EQ(Hud().countDownText->text(), "3");
  EXPECT_FALSE(Hud().tryAgainButton->activeSelf());
  // Brings the total to 7.2 seconds since the water, past the end of a countdown that still read 3
  // at four seconds.
  RunSeconds(3.2);
  EXPECT_TRUE(Hud().tryAgainButton->activeSelf());
  EXPECT_TRUE(Hud().rewardButton->activeSelf()) << "the reward button stays until the reload";
}

TEST_F(CharacterDeathTest, AFallStopsTheRacersButNotTimeAndCountsDownToTryAgain) {
  Body(Opponent(1));
  Body(Opponent(2));
  FallIntoGap();
  RunSeconds(1.1);
  ASSERT_TRUE(OfferShown());
  // Unlike drowning, a fall leaves the time scale at 1, so the racers have to be stopped one by
  // one: components are disabled and the opponents' bodies made kinematic.
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(Opponent(1).enabled());
  EXPECT_TRUE(Opponent(2).rb->isKinematic());
  EXPECT_FALSE(ThePlayer().enabled());
  EXPECT_FALSE(Hud().tryAgainButton->activeSelf());
  // Narrows down the moment of the button: it is still hidden 5.9 seconds after the fall and must
  // be there at 6.1.
  RunSeconds(4.8);
  EXPECT_FALSE(Hud().tryAgainButton->activeSelf());
  RunSeconds(0.2);
  EXPECT_EQ(Hud().countDownText->text(), "0");
  EXPECT_TRUE(Hud().tryAgainButton->activeSelf());
}

// Which fliers the level offers and which creature the revive must choose. The snake comes before
// the spider, and the bird is the fallback when neither is offered. The opponents' gap test uses
// the same cases.
struct GapCase {
  bool snakeShown, spiderShown;
  Animals revivedAs;
};

TEST_F(CharacterDeathTest, AGapReviveTakesTheLevelsFlierAndMakesTheBirdButtonAvailable) {
  for (const GapCase& c :
       {GapCase{true, true, Animals::Snake}, GapCase{false, true, Animals::Spider},
        GapCase{false, false, Animals::Bird}}) {
    SCOPED_TRACE(AnimalName(c.revivedAs));
    Game().OnRestartGame();
    RunToReload();
    OfferInLevel(Animals::Snake, c.snakeShown);
    OfferInLevel(Animals::Spider, c.spiderShown);
    Player& player = ThePlayer();
    Body(player);
    engine::GameObject& point = engine.createObject("Respawn");
    point.transform().setPosition({0, 1, 42});
    player.respawn = point;
    FallIntoGap();
    RunSeconds(1.1);
    player.OnRewardContinueGame();

    EXPECT_EQ(Shown(player), c.revivedAs);
    EXPECT_FALSE(player.isFall);
    // Height and distance come from the respawn point, while the player keeps its own lane: the
    // point lies at x 0, yet the player returns at -2.5.
    EXPECT_EQ(player.transform().position(), glm::vec3(-2.5f, 1, 42));
    const int bird = static_cast<int>(Animals::Bird);
    EXPECT_TRUE(Hud()._AnimalButtonManager[Game().levelManager].isActive[bird]);
    // The revive has to go through the buttons as well as the model, so that the panel marks the
    // bird's button as the current one.
    EXPECT_EQ(Hud().currentAnimalButton.get(), Hud().animalButtons[bird].get());
    EXPECT_FALSE(Hud().gameover->activeSelf());
    EXPECT_TRUE(Hud().inGame->activeSelf());
  }
}

TEST_F(CharacterDeathTest, AReviveWithoutARespawnPointGoesBackToTheStartOfTheSegment) {
  Player& player = ThePlayer();
  Body(player);
  // The player falls at z 1000, between the segments that start at 960 and 1030. The revive must
  // pick 960, the last start behind the player, and take the height 0.5 from that segment.
  for (float z : {900.0f, 960.0f, 1030.0f}) {
    engine::GameObject& segment = engine.createObject("Segment", &Game().levels->transform());
    segment.transform().setPosition({0, 0.5f, z});
  }
  player.rb->setPosition({-2.5f, 3, 1000});
  engine::LogCapture log;
  FallIntoGap();
  RunSeconds(1.1);
  player.OnRewardContinueGame();
  EXPECT_EQ(player.transform().position(), glm::vec3(-2.5f, 0.5f, 960));
  EXPECT_EQ(log.count(engine::LogLevel::warning, "without a respawn point"), 1);
}

// The axe swings across the lane ahead: the revive steps back from it, as the one creature it
// spares.
TEST_F(CharacterDeathTest, AnAxeReviveTakesTheTurtleThreeMetresBack) {
  Player& player = ThePlayer();
  Body(player).setPosition({-2.5f, 1, 100});
  // Touching the axe starts the whole death by itself, so no flag is set and no routine is started
  // here.
  player.onTriggerEnter(Trigger("Axe"));
  RunSeconds(1.1);
  ASSERT_TRUE(OfferShown());
  player.OnRewardContinueGame();
  EXPECT_EQ(Shown(player), Animals::Turtle);
  // Only the distance changes, from 100 to 97; lane and height stay as they were.
  EXPECT_EQ(player.transform().position(), glm::vec3(-2.5f, 1, 97));
  const int turtle = static_cast<int>(Animals::Turtle);
  EXPECT_TRUE(Hud()._AnimalButtonManager[Game().levelManager].isActive[turtle]);
  EXPECT_EQ(Hud().currentAnimalButton.get(), Hud().animalButtons[turtle].get());
}

TEST_F(CharacterDeathTest, AJavelinReviveTurnsThePlayerGiantWhereItStands) {
  Player& player = ThePlayer();
  engine::Rigidbody& body = Body(player);
  // isDead alone marks the javelin's death; the axe raises isTurtleDead as well.
  player.isDead = true;
  const glm::vec3 at = player.transform().position();
  player.startRoutine(player.OnGameOver());
  RunSeconds(1.1);
  player.OnRewardContinueGame();
  EXPECT_EQ(AnimalName(player.currentAnimal), Game().giantAnimal);
  EXPECT_FALSE(player.isDead);
  EXPECT_EQ(player.transform().position(), at);
  using C = engine::RigidbodyConstraints;
  // Rotation and the sideways axis stay frozen, which leaves the giant free to run forward and to
  // fall.
  EXPECT_EQ(body.constraints(), C::FreezeRotation | C::FreezePositionX);
}

TEST_F(CharacterDeathTest, ADeathAfterAReviveStopsNoRacer) {
  Body(Opponent(1));
  Body(Opponent(2));
  FallIntoGap();
  RunSeconds(1.1);
  // Makes sure that the first death did stop the race, as otherwise the checks after the revive
  // would prove nothing.
  ASSERT_FALSE(OpponentsRunning());
  ThePlayer().OnRewardContinueGame();
  EXPECT_TRUE(OpponentsRunning());
  EXPECT_TRUE(ThePlayer().enabled());

  FallIntoGap();
  RunSeconds(1.1);
  EXPECT_TRUE(OfferShown());
  // The second death shows its offer again, but this time both opponents and the player's own
  // component stay on.
  EXPECT_TRUE(OpponentsRunning());
  EXPECT_TRUE(ThePlayer().enabled());
}

enum class Death { javelin, axe, drowning, gap, wall, trunk };

struct AfterTrunkCase {
  Death death;
  Animals revivedAs;
};

// Perfect play taps the next creature while the racer is still on a trunk bridge it has crossed;
// the collapse behind it is no fall, and a later death revives as what that death calls for.
TEST_F(CharacterDeathTest, AfterATrunkCrossingEachDeathRevivesAsItsOwnCreature) {
  using C = engine::RigidbodyConstraints;
  for (const AfterTrunkCase& c : {AfterTrunkCase{Death::javelin, Animals::Elephant},
                                  {Death::axe, Animals::Turtle},
                                  {Death::drowning, Animals::Shark},
                                  {Death::gap, Animals::Bird},
                                  {Death::wall, Animals::Monkey},
                                  {Death::trunk, Animals::Squirrel}}) {
    SCOPED_TRACE(AnimalName(c.revivedAs));
    Game().OnRestartGame();
    RunToReload();
    OfferInLevel(Animals::Bull, false);
    // Pinned by name, because a javelin revive turns the player into whatever giantAnimal holds
    // and the table above expects the elephant.
    Game().giantAnimal = "Elephant";
    Player& player = ThePlayer();
    engine::Rigidbody& body = Body(player);
    player.respawn = engine.createObject("Respawn");

    Hud().OnTransformPlayer("Squirrel");
    player.onTriggerExit(Trigger("Trunk"));
    Hud().OnTransformPlayer("Leopard");
    // Leaving the ground trigger after the change is the step that the trunk case below lacks.
    // Without it, the same sequence leaves isTrunkFall set, and the next death would count as a
    // collapse.
    player.onTriggerExit(Trigger("Ground"));
    EXPECT_FALSE(player.isTrunkFall) << "the bridge is behind the racer";

    switch (c.death) {
      case Death::javelin:
        player.isDead = true;
        player.startRoutine(player.OnGameOver());
        break;
      case Death::axe:
        player.isDead = player.isTurtleDead = true;
        player.startRoutine(player.OnGameOver());
        break;
      case Death::drowning:
        IntoWater();
        break;
      case Death::gap:
        FallIntoGap();
        break;
      case Death::wall:
        player.isClimbFall = true;
        player.startRoutine(player.OnGameOver());
        break;
      case Death::trunk:
        Hud().OnTransformPlayer("Squirrel");
        player.onTriggerExit(Trigger("Trunk"));
        Hud().OnTransformPlayer("Leopard");
        // Checked before the fall, so that a failure points to the trunk contacts and not to the
        // revive.
        ASSERT_TRUE(player.isTrunkFall) << "a collapse under the racer";
        FallIntoGap();
        break;
    }
    // Longer than the 1.1 seconds used elsewhere, because the drowning case has to run out its
    // time on the water before the offer shows.
    RunSeconds(2);
    ASSERT_TRUE(OfferShown());
    player.OnRewardContinueGame();
    EXPECT_EQ(Shown(player), c.revivedAs);
    // A flag left standing would make the next death revive as the creature of an earlier one.
    EXPECT_FALSE(player.isTrunkFall || player.isFall || player.isDrown || player.isClimbFall ||
                 player.isTurtleDead || player.isDead);
    EXPECT_NE(body.constraints(), C::FreezeAll) << "the revived racer can move";
  }
}

TEST_F(CharacterDeathTest, AnOpponentFallingIntoAGapEndsNothingAndClimbsOutTwoSecondsLater) {
  for (const GapCase& c :
       {GapCase{true, true, Animals::Snake}, GapCase{false, false, Animals::Bird}}) {
    SCOPED_TRACE(AnimalName(c.revivedAs));
    Game().OnRestartGame();
    RunToReload();
    OfferInLevel(Animals::Snake, c.snakeShown);
    OfferInLevel(Animals::Spider, c.spiderShown);
    Enemy& enemy = Opponent(1);
    Body(enemy);
    engine::GameObject& point = engine.createObject("Respawn");
    point.setTag("Respawn");
    point.transform().setPosition({0, 1, 42});
    auto& volume = point.addComponent<engine::BoxCollider>();
    volume.setIsTrigger(true);
    // An opponent learns its respawn point by leaving a trigger tagged "Respawn", so the point
    // needs a tag and a collider here, while the player's tests assign the point directly.
    enemy.onTriggerExit(volume);
    // Puts the opponent well below the track and beyond the point, so that height 1 and distance
    // 42 can only come from the respawn.
    enemy.rb->setPosition({enemy.transform().position().x, -6, 50});

    enemy.isFall = true;
    enemy.startRoutine(enemy.OnGameOver());
    RunSeconds(1.9);
    EXPECT_TRUE(enemy.isFall);
    EXPECT_FALSE(Hud().gameover->activeSelf());
    EXPECT_TRUE(ThePlayer().enabled());
    EXPECT_TRUE(Opponent(2).enabled());
    // Together with the 1.9 seconds above, this pins the climb out to 2 seconds after the fall,
    // give or take 0.02.
    EXPECT_NEAR(SecondsUntil([&] { return !enemy.isFall; }), 0.1, 0.02);
    EXPECT_EQ(Shown(enemy), c.revivedAs);
    EXPECT_NEAR(enemy.transform().position().y, 1, 1e-3);
    EXPECT_NEAR(enemy.transform().position().z, 42, 1e-3);
    EXPECT_FALSE(Hud().gameover->activeSelf()) << "no offer for an opponent";
  }
}

TEST_F(CharacterDeathTest, AHitOpponentGetsUpAsTheGiantTwoSecondsLater) {
  Enemy& enemy = Opponent(1);
  enemy.isDead = true;
  // A hit opponent runs OnDeadAnimal() instead of OnGameOver(). It must still be down at 1.9
  // seconds and up again by 2.1.
  enemy.startRoutine(enemy.OnDeadAnimal());
  RunSeconds(1.9);
  EXPECT_TRUE(enemy.isDead);
  RunSeconds(0.2);
  EXPECT_FALSE(enemy.isDead);
  EXPECT_EQ(AnimalName(Shown(enemy)), Game().giantAnimal);
}

}  // namespace
