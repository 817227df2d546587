// The surface rules over every creature and surface, and the closing steps of the surfaces.
#include <sstream>
#include <vector>

#include "engine/services/CameraShake.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// The rules as the design gives them: per creature, one cell per surface in SurfaceType order.
// "D" fast, "d" slow, "-" the creature is ignored; then the effects that show in the outputs: T
// the drowning timer runs, W or Q it stops, G+ / G- gravity on / off.
const char* const kTable[kAnimalCount] = {
    /* Leopard  */ "D    d,T   d,G+  d    d    d    d    d    d",
    /* Elephant */ "D    d,T   d,G+  d    d    d    d    d    d",
    /* Shark    */ "d    D,W   d,G+  d    d    d    d    d    d",
    /* Bird     */ "d    d,T   D,G-  d    d    d    d    d    d",
    /* Monkey   */ "d    d,T   d,G+  d    d    d    d    d    d",
    /* Snake    */ "d    d,T   D,G-  d    d    d    d    d    d",
    /* Spider   */ "d    d,T   D,G-  d    d    d    d    d    d",
    /* Bull     */ "D    d,T   d,G+  d    d    d    d    d    d",
    /* Penguin  */ "d    D,Q   d,G+  D    d    d    d    d    d",
    /* Gorilla  */ "d    d,T   d     d    D    d    d    d    d",
    /* Camel    */ "d    d,T   d     d    d    D    d    d    d",
    /* Pig      */ "d    d,T   d     d    d    d    D    d    d",
    /* Squirrel */ "d    d,T   d     d    d    d    d    D    d",
    /* Turtle   */ "d    d,T   d     d    d    d    d    d    D",
    /* Duck     */ "d    D,W   -     -    -    -    -    -    -",
};

// One cell of the table in decoded form, with defaults that stand for an ignored creature.
struct Expected {
  char pace = '-';
  bool drowning = false;
  bool stopsTimer = false;
  int gravity = 0;  // +1 on, -1 off, 0 as the surface closes (on, except on air: unchanged)
};

// Reads whitespace-separated cells up to the wanted column; the commas keep a cell's effects in
// one piece. For the shark, column 1 yields "D,W": pace 'D', stopsTimer true, drowning false and
// gravity 0.
Expected Cell(Animals animal, SurfaceType surface) {
  std::istringstream row(kTable[static_cast<int>(animal)]);
  std::string cell;
  for (int i = 0; i <= static_cast<int>(surface); ++i) row >> cell;
  Expected e;
  e.pace = cell[0];
  e.drowning = cell.find(",T") != std::string::npos;
  // W and Q are different marks in the table but are checked in the same way here.
  e.stopsTimer = cell.find(",W") != std::string::npos || cell.find(",Q") != std::string::npos;
  if (cell.find("G+") != std::string::npos) e.gravity = 1;
  if (cell.find("G-") != std::string::npos) e.gravity = -1;
  return e;
}

class SurfaceRulesTest : public RaceFixture {
 protected:
  SurfaceRulesTest() { engine.runFrame(); }

  // The racer as the previous rules left it: another creature's marker speed and a known timer
  // and gravity.
  void Prepare(Animals animal, SurfaceType surface, bool before) {
    // The fields are written directly instead of through Become, so no rule runs before the call
    // under test.
    player->activeCreatureIndex = static_cast<int>(animal);
    // This must differ from the creature under test, or a rule that never stored the new creature
    // would go unnoticed.
    player->currentAnimal = animal == Animals::Leopard ? Animals::Pig : Animals::Leopard;
    player->speed = kMarker;
    player->currentSurface = surface;
    player->startWaterTime = before;
    player->waterTime = kWaterTime;
    player->rb->setUseGravity(before);
  }

  // The marker differs from every speed these tests expect (12, 5, 2 and 10), so finding 99 means
  // the speed was left alone. The timer value is non-zero so that a reset to 0 shows.
  static constexpr float kMarker = 99;
  static constexpr float kWaterTime = 0.3f;
};

TEST_F(SurfaceRulesTest, EveryCreatureOnEverySurface) {
  for (int a = 0; a < kAnimalCount; ++a) {
    for (int s = 0; s < kSurfaceTypeCount; ++s) {
      const auto animal = static_cast<Animals>(a);
      const auto surface = static_cast<SurfaceType>(s);
      const Expected e = Cell(animal, surface);
      // Each cell runs from both starting states, because one start alone cannot tell a flag that
      // was set from a flag that already had that value.
      for (const bool before : {false, true}) {
        SCOPED_TRACE(std::string(AnimalName(animal)) + " on " +
                     std::string(SurfaceTypeName(surface)) + (before ? ", flags on" : ""));
        const Animals previous = animal == Animals::Leopard ? Animals::Pig : Animals::Leopard;
        Prepare(animal, surface, before);
        player->OnChangeSurface(false);

        float speed = e.pace == 'D' ? kFast : e.pace == 'd' ? kSlow : kMarker;
        // The table gives the turtle 'D' on its own surface, but straight after the change it
        // moves at 2; the next test covers the rise to 10.
        if (animal == Animals::Turtle && surface == SurfaceType::turtle) speed = 2;  // the spin
        EXPECT_FLOAT_EQ(player->speed, speed);
        EXPECT_EQ(player->currentAnimal, e.pace == '-' ? previous : animal);

        // A gravity mark in the cell decides first. Without one, air keeps the earlier value and
        // the other surfaces end with gravity on: a gorilla on air keeps whatever Prepare set,
        // while a leopard on water always ends with it on.
        const bool gravity = e.gravity != 0                ? e.gravity > 0
                             : surface == SurfaceType::air ? before
                                                           : true;
        EXPECT_EQ(player->rb->useGravity(), gravity);

        // T starts the timer and W or Q stops it; with neither mark the flag stays as Prepare left
        // it.
        const bool timer = e.drowning || (!e.stopsTimer && before);
        EXPECT_EQ(player->startWaterTime, timer);
        // Only stopping the timer clears the elapsed time. Starting it leaves the 0.3 in place.
        EXPECT_FLOAT_EQ(player->waterTime, e.stopsTimer ? 0 : kWaterTime);
        // The trunk surface can set this flag, so it is cleared to keep one case from reaching
        // into the next.
        player->isTrunkFall = false;
      }
    }
  }
}

// The two runs check 27 and then 33 frames after the change, 0.45 and 0.55 seconds, on either side
// of the half-second mark.
TEST_F(SurfaceRulesTest, ASpinningTurtleReachesTenHalfASecondLater) {
  player->currentSurface = SurfaceType::turtle;
  Become(*player, Animals::Turtle);
  EXPECT_FLOAT_EQ(player->speed, 2);
  EXPECT_TRUE(Param(*player, Animals::Turtle, "Hide"));
  RunSeconds(0.45);
  EXPECT_FLOAT_EQ(player->speed, 2);
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(player->speed, 10);
}

// A hit camel stays dead and gets speed 2, whereas the bull clears isDead and takes its normal
// speed for the surface, 12 on ground and 5 on ice or tree. Recovery also hides the hand and stops
// the pulse of the bull's button.
TEST_F(SurfaceRulesTest, AHitRacerCrawlsUnlessGiantAndAGiantPlayerRecovers) {
  for (const SurfaceType surface : {SurfaceType::ground, SurfaceType::ice, SurfaceType::tree}) {
    SCOPED_TRACE(std::string(SurfaceTypeName(surface)));
    player->currentSurface = surface;
    player->isDead = true;
    Become(*player, Animals::Camel);
    EXPECT_FLOAT_EQ(player->speed, 2);
    EXPECT_TRUE(player->isDead);

    player->handImage->gameObject().setActive(true);
    engine::GameObject& bull = ui->animalButtons[7]->gameObject();
    // A ping-pong loop does not end by itself, so a missing tween afterwards means the recovery
    // cancelled it.
    engine::tween::scale(bull, glm::vec3(1), 0.35f).setLoopPingPong();
    Become(*player, Animals::Bull);
    EXPECT_FALSE(player->isDead);
    EXPECT_FLOAT_EQ(player->speed, surface == SurfaceType::ground ? kFast : kSlow);
    EXPECT_FALSE(player->handImage->gameObject().activeSelf());
    EXPECT_FALSE(engine::tween::isTweening(bull));
  }
  // Water has no crawl: the hit camel gets its ordinary slow speed of 5 instead of 2.
  player->currentSurface = SurfaceType::water;
  player->isDead = true;
  Become(*player, Animals::Camel);
  EXPECT_FLOAT_EQ(player->speed, kSlow);
}

// Both racers share one walkway and one loose piece, so a collapse caused by either would show on
// the same objects.
TEST_F(SurfaceRulesTest, OnlyThePlayerCollapsesATrunkBridgeAndOnlyWhenNotASquirrel) {
  engine::GameObject& walkway = Box("Walkway", "Ground", {-2.5f, 0, 10}, {2, 0.4f, 10});
  engine::GameObject& piece = Box("Piece", "Untagged", {-2.5f, -1, 10}, {1, 1, 1});
  auto& pieceBody = piece.addComponent<engine::Rigidbody>();
  pieceBody.setIsKinematic(true);
  auto& enemy = Racer<Enemy>("Enemy", 0);
  for (Character* racer : {static_cast<Character*>(player), static_cast<Character*>(&enemy)}) {
    racer->trunkPath = walkway.getComponent<engine::BoxCollider>();
    racer->trunksRB.emplace_back(pieceBody);
    racer->currentSurface = SurfaceType::trunk;
  }

  // The opponent changes first, while the bridge is still whole. After the player's collapse, a
  // collapse by the opponent could no longer be seen.
  Become(enemy, Animals::Camel);
  Become(*player, Animals::Squirrel);
  EXPECT_FALSE(player->isTrunkFall);
  EXPECT_TRUE(walkway.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(pieceBody.isKinematic());

  Become(*player, Animals::Camel);
  EXPECT_TRUE(player->isTrunkFall);
  EXPECT_FALSE(enemy.isTrunkFall);
  EXPECT_FALSE(walkway.getComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(pieceBody.isKinematic());
}

// The rules skip a duck off water entirely, so currentAnimal stays the camel and the speed stays
// the 12 it had on the desert.
TEST_F(SurfaceRulesTest, ADuckOffWaterKeepsThePreviousCreaturesSpeed) {
  player->currentSurface = SurfaceType::desert;
  Become(*player, Animals::Camel);
  Become(*player, Animals::Duck);
  EXPECT_EQ(player->currentAnimal, Animals::Camel);
  EXPECT_FLOAT_EQ(player->speed, kFast);
}

// The gorilla has no gravity mark on air and so inherits the bird's setting; the leopard's G+ is
// what turns gravity back on.
TEST_F(SurfaceRulesTest, OnAirASwingerKeepsTheBirdsWeightlessness) {
  player->currentSurface = SurfaceType::air;
  Become(*player, Animals::Bird);
  EXPECT_FALSE(player->rb->useGravity());
  Become(*player, Animals::Gorilla);
  EXPECT_FALSE(player->rb->useGravity());
  Become(*player, Animals::Leopard);
  EXPECT_TRUE(player->rb->useGravity());
}

// One racer and the creature it turns into while falling.
struct FallCase {
  bool opponent;
  Animals flier;
};

// A racer that comes off a bump at a gap's edge is still coming down when its creature is turned.
// The creatures that hold themselves up over a gap end that fall and climb from where they were;
// the slow climbers (the spider, and the opponents' bird) would otherwise sink into the gap for
// good, as nothing else ends a fall without gravity.
TEST_F(SurfaceRulesTest, TurningWeightlessOnAGapEndsTheFallTheRacerWasIn) {
  auto& enemy = Racer<Enemy>("Enemy", 2.5f);
  flow->isGameStart = true;
  for (const FallCase c : {FallCase{false, Animals::Spider}, FallCase{true, Animals::Spider},
                           FallCase{true, Animals::Bird}}) {
    Character& racer = c.opponent ? static_cast<Character&>(enemy) : *player;
    SCOPED_TRACE(std::string(c.opponent ? "opponent " : "player ") +
                 std::string(AnimalName(c.flier)));
    // Turning into the leopard first brings gravity back after the flier of the previous case.
    Become(racer, Animals::Leopard);
    racer.rb->setPosition({racer.transform().position().x, 3, 0});
    // Had this speed been kept, the racer would sink 1.25 in the half second below, so ending up
    // higher shows that the fall was stopped.
    racer.rb->setVelocity({0, -2.5f, 0});
    racer.currentSurface = SurfaceType::air;
    Become(racer, c.flier);
    const float turnedAt = racer.transform().position().y;
    RunSeconds(0.5);
    EXPECT_GT(racer.transform().position().y, turnedAt);
  }
}

// A transformation gives a shake of magnitude 5. The elephant adds one of 0.8 that lasts until the
// next change, with isShake following it. One-off shakes do not pile up: after three changes a
// single 5 is left.
TEST_F(SurfaceRulesTest, ATransformationShakesTheCameraAndASegmentEntryDoesNot) {
  auto& shakes = engine.system<engine::CameraShake>();
  player->OnChangeSurface(false);
  EXPECT_TRUE(shakes.shakeInstances().empty());

  Become(*player, Animals::Camel);
  ASSERT_EQ(shakes.shakeInstances().size(), 1u);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[0]->magnitude, 5);

  Become(*player, Animals::Elephant);
  EXPECT_TRUE(player->isShake);
  ASSERT_EQ(shakes.shakeInstances().size(), 2u);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[1]->magnitude, 0.8f);

  Become(*player, Animals::Leopard);
  EXPECT_FALSE(player->isShake);
  ASSERT_EQ(shakes.shakeInstances().size(), 1u);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[0]->magnitude, 5);
}

// On a bonus course the 0.8 shake is left out, so the list holds just the one of magnitude 5.
TEST_F(SurfaceRulesTest, OnABonusCourseTheElephantGivesOneOffShakesOnly) {
  flow->isBonusLevel = true;
  auto& shakes = engine.system<engine::CameraShake>();
  Become(*player, Animals::Elephant);
  ASSERT_EQ(shakes.shakeInstances().size(), 1u);
  EXPECT_FLOAT_EQ(shakes.shakeInstances()[0]->magnitude, 5);
}

// The elephant is the strictest choice here, as for the player it starts both kinds of shake.
TEST_F(SurfaceRulesTest, AnOpponentsTransformationDoesNotShake) {
  auto& enemy = Racer<Enemy>("Enemy", 0);
  Become(enemy, Animals::Elephant);
  EXPECT_TRUE(engine.system<engine::CameraShake>().shakeInstances().empty());
}

}  // namespace
