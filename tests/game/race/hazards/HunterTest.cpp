/*
 * Knocks, provokes and revives hunters beside the race track and checks what happens to them and
 * to the racers they meet. Each test loads the rivals scene, and most then assemble a javelin or
 * sword hunter by hand from a trigger node, an animator and a small jointed rig. Hits are
 * delivered by calling onTriggerEnter with a racer's collider, so the outcome doesn't depend on
 * steering a racer into the hunter. Frames are then run to follow the knocked rig, the held racer
 * or the thrown javelin. A new hunter gets a frame before it is hit or its rig is used.
 */
#include "game/race/hazards/Hunter.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/hazards/ActiveRD.h"
#include "game/race/hazards/ElephantObstacles.h"
#include "game/race/hazards/HunterCommon.h"
#include "game/race/hazards/SwordHunter.h"
#include "game/race/models/HunterModel.h"
#include "game/race/models/ModelControllers.h"
#include "tests/game/race/RivalsScene.h"

namespace {

using engine::GameObject;
using C = engine::RigidbodyConstraints;

// The builders fill in the references a hunter needs by hand: its rig, the hand the javelin leaves
// from, and the collider of the axe.
class HunterTest : public RivalsScene {
 protected:
  void SetUp() override { Load(); }

  // A rig of two parts, hips and a leg jointed to them, under the hunter.
  ActiveRD& Rig(GameObject& hunter) {
    GameObject& root = engine.createObject("Rig", &hunter.transform());
    GameObject& hips = engine.createObject("Hips", &root.transform());
    hips.transform().setLocalPosition({0, 1, 0});
    auto& hipsBody = hips.addComponent<engine::Rigidbody>();
    hips.addComponent<engine::BoxCollider>().setSize({0.5f, 0.4f, 0.3f});
    GameObject& leg = engine.createObject("Leg", &hips.transform());
    leg.transform().setLocalPosition({0, -0.5f, 0});
    leg.addComponent<engine::Rigidbody>();
    leg.addComponent<engine::BoxCollider>().setSize({0.2f, 0.6f, 0.2f});
    // The joint needs the body of the hips, which is why the hips are finished before the leg is
    // built.
    leg.addComponent<engine::CharacterJoint>().setConnectedBody(&hipsBody);
    auto& ragdoll = root.addComponent<ActiveRD>();
    ragdoll.HipsTransfrom = hips;
    return ragdoll;
  }

  // The tagged node shared by both kinds of hunter. Its box is a trigger, so a racer passes into
  // it instead of being stopped by it.
  GameObject& HunterNode(const std::string& name, const glm::vec3& at) {
    GameObject& node = engine.createObject(name);
    node.setTag("Hunter");
    node.transform().setPosition(at);
    node.addComponent<engine::BoxCollider>().setIsTrigger(true);
    return node;
  }

  // A hunter set on one racer, given by hunting. The hand sits 1.6 above the node and doubles as
  // the javelin shown before the throw. The template builds a fresh javelin per throw, kinematic
  // so that gravity doesn't bend its path.
  Hunter& JavelinHunter(Hunter::Hunting hunting, const glm::vec3& at) {
    GameObject& node = HunterNode("Hunter", at);
    node.addComponent<engine::Animator>().setController(&models::JavelinHunterController());
    GameObject& hand = engine.createObject("Javelin in hand", &node.transform());
    hand.transform().setLocalPosition({0.4f, 1.6f, 0});
    auto& hunter = node.addComponent<Hunter>();
    hunter._Hunting = hunting;
    hunter.initPos = hand;
    hunter._ActiveRD = Rig(node);
    hunter.javelinTemplate = engine::Template("Javelin", [](engine::Engine& e) -> GameObject& {
      GameObject& javelin = e.createObject("Javelin");
      javelin.setTag("Javelin");
      javelin.addComponent<engine::BoxCollider>().setSize({0.1f, 1.8f, 0.1f});
      javelin.addComponent<engine::Rigidbody>().setIsKinematic(true);
      return javelin;
    });
    return hunter;
  }

  // The axe sits at child 1, 2, 0, 0, 2, 0, 0, 0, 0 of the sword hunter.
  SwordHunter& Swordsman(Hunter::Hunting hunting, const glm::vec3& at) {
    GameObject& node = HunterNode("Sword hunter", at);
    node.addComponent<engine::Animator>().setController(&models::SwordHunterController());
    engine::Transform* level = &node.transform();
    // At each level, bones are added until the wanted index exists, then the walk steps into it.
    // On the bare node, index 1 makes two bones and enters the second, then index 2 makes three
    // below that and enters the third.
    for (int index : {1, 2, 0, 0, 2, 0, 0, 0, 0}) {
      while (level->childCount() <= index) engine.createObject("Bone", level);
      level = &level->child(index);
    }
    level->gameObject().setTag("Axe");
    auto& axe = level->gameObject().addComponent<engine::BoxCollider>();
    axe.setIsTrigger(true);
    auto& hunter = node.addComponent<SwordHunter>();
    // The two hunters have separate Hunting enums. The cast goes by number, so both must give a
    // racer the same value.
    hunter._Hunting = static_cast<SwordHunter::Hunting>(hunting);
    hunter._ActiveRD = Rig(node);
    axe_ = axe;
    return hunter;
  }

  // The axe of the sword hunter built last. Each call of Swordsman replaces it, so check it before
  // building another.
  engine::Ref<engine::BoxCollider> axe_;
};

// The choice is random, so it is counted over 250 hunters: one in five gives 50, and any count
// from 26 to 74 passes. The standard deviation is about 6.3, which puts the limits nearly four
// deviations away.
TEST_F(HunterTest, AnOpponentNearAHunterTurnsGiantAboutOneTimeInFiveAndOnlyOnce) {
  Enemy& enemy = Opponent(1);
  const std::string giant = Game().giantAnimal;
  int pushes = 0;
  constexpr int kHunters = 250;
  for (int i = 0; i < kHunters; ++i) {
    // Back to a leopard before each hunter, or a giant left from the last round would be counted
    // again.
    enemy.OnChangeCreatrue("Leopard");
    Hunter& hunter =
        JavelinHunter(Hunter::Hunting::Enemy1, enemy.transform().position() + glm::vec3(0, 0, 20));
    engine.runFrames(3);
    // isTransform records that the hunter has decided, not that the opponent changed: it must be
    // set for every hunter, though about four in five leave the creature alone.
    ASSERT_TRUE(hunter.isTransform);
    if (AnimalName(Shown(enemy)) == giant) ++pushes;
    // The same hunter is still in reach, so a second decision within these frames could show up as
    // a giant.
    enemy.OnChangeCreatrue("Leopard");
    engine.runFrames(3);
    EXPECT_EQ(Shown(enemy), Animals::Leopard) << "a hunter decides once";
    engine.destroy(hunter.gameObject());
  }
  EXPECT_GT(pushes, kHunters / 5 - 25);
  EXPECT_LT(pushes, kHunters / 5 + 25);

  Player& player = ThePlayer();
  // A hunter set on the player stands at the same distance, yet makes no such decision in 60
  // frames.
  Hunter& own =
      JavelinHunter(Hunter::Hunting::Player, player.transform().position() + glm::vec3(0, 0, 20));
  engine.runFrames(60);
  EXPECT_FALSE(own.isTransform);
  EXPECT_EQ(Shown(player), Animals::Leopard);
}

TEST_F(HunterTest, AJavelinFliesAtTenUnitsASecondTowardsWhereTheRacerWas) {
  Player& player = ThePlayer();
  Hunter& hunter =
      JavelinHunter(Hunter::Hunting::Player, player.transform().position() + glm::vec3(0, 0, 30));
  engine.runFrame();
  EXPECT_FALSE(hunter.isHunting) << "30 units away is too far to throw";
  // The throwing range lies somewhere between the two distances tried, 15 and 30 units.
  hunter.transform().setPosition(player.transform().position() + glm::vec3(0, 0, 15));
  engine.runFrame();
  EXPECT_TRUE(hunter.isHunting);
  EXPECT_TRUE(hunter._Animator->getBool("Hunting"));

  // Start and target are taken before the throw, because the javelin heads for where the racer was
  // at that moment and doesn't follow it afterwards.
  const glm::vec3 from = hunter.initPos->transform().position();
  const glm::vec3 aim = player.transform().position();
  hunter.Javelin();
  EXPECT_FALSE(hunter.initPos->activeSelf());
  GameObject* javelin = engine.find("Javelin");
  ASSERT_NE(javelin, nullptr);
  // The javelin's box is 1.8 long on its upright axis; a turn of 270 degrees about x lays it
  // level.
  EXPECT_NEAR(javelin->transform().eulerAngles().x, 270, 1e-3);
  RunSeconds(1);
  // The racer is about 15 units off, so after one second at 10 units a second the javelin is still
  // on its way. The tolerance of 0.2 covers one frame of flight, 10 / 60 = 0.17.
  const glm::vec3 expected = from + glm::normalize(aim - from) * 10.0f;
  EXPECT_NEAR(glm::distance(javelin->transform().position(), expected), 0, 0.2f);
  hunter.SetInitPosActive();
  EXPECT_TRUE(hunter.initPos->activeSelf());
}

// keepsState tells whether the racer's isDead and speed come through the hit unchanged.
struct KnockCase {
  const char* creature;
  bool keepsState;
};

TEST_F(HunterTest, GiantsKnockAJavelinHunterDownAndKeepTheirStateOthersAreReset) {
  Player& player = ThePlayer();
  Body(player);
  for (const KnockCase& c :
       {KnockCase{"Elephant", true}, KnockCase{"Bull", true}, KnockCase{"Leopard", false}}) {
    SCOPED_TRACE(c.creature);
    Hunter& hunter = JavelinHunter(Hunter::Hunting::Player, {-20, 0, 500});
    engine.runFrame();
    player.OnChangeCreatrue(c.creature);
    // Both values are planted so that a reset can be seen: a giant keeps isDead and 1.5, while a
    // leopard ends up alive at its creature's default speed.
    player.isDead = true;
    player.speed = 1.5f;
    hunter.onTriggerEnter(RacerCollider(player));
    EXPECT_TRUE(hunter.isDead);
    EXPECT_EQ(hunter._ActiveRD->State, ActiveState::IsActivated);
    EXPECT_EQ(player.isDead, c.keepsState);
    const float reset = player._Creatures[static_cast<int>(player.currentAnimal)].defaultSpeed;
    EXPECT_FLOAT_EQ(player.speed, c.keepsState ? 1.5f : reset);
  }
}

// The checks bracket each step: at 0.45 s the racer is still held, at 0.55 s its height is free
// but its mass is still 10, and at 1.05 s the mass is back to 1.
TEST_F(HunterTest, TheRacerIsHeldForHalfASecondThenFreedInTwoSteps) {
  Player& player = ThePlayer();
  engine::Rigidbody& body = Body(player);
  Hunter& hunter = JavelinHunter(Hunter::Hunting::Player, {-20, 0, 500});
  engine.runFrame();
  hunter.onTriggerEnter(RacerCollider(player));
  // Z is left out, so even a held racer isn't frozen along the track.
  const C held = C::FreezePositionX | C::FreezePositionY | C::FreezeRotation;
  EXPECT_EQ(body.constraints(), held);
  EXPECT_FLOAT_EQ(body.mass(), 10);
  RunSeconds(0.45);
  EXPECT_EQ(body.constraints(), held);
  RunSeconds(0.1);
  EXPECT_EQ(body.constraints(), C::FreezePositionX | C::FreezeRotation);
  EXPECT_FLOAT_EQ(body.mass(), 10);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(body.mass(), 1);
}

TEST_F(HunterTest, AFallenHunterStaysDownAndHitsNoOtherRacer) {
  Player& player = ThePlayer();
  Body(player);
  Hunter& hunter = JavelinHunter(Hunter::Hunting::Player, {-20, 0, 500});
  engine.runFrame();
  hunter.onTriggerEnter(RacerCollider(player));
  // Read straight after the hit, before a frame runs, so gravity hasn't yet changed the speed of
  // 10 up and 10 along z.
  for (const RigidComponent& part : hunter._ActiveRD->_rigidbodys) {
    EXPECT_FALSE(part.RigidBody->isKinematic());
    EXPECT_NEAR(part.RigidBody->velocity().y, 10, 1e-3);
    EXPECT_NEAR(part.RigidBody->velocity().z, 10, 1e-3);
  }
  RunSeconds(5);
  EXPECT_EQ(hunter._ActiveRD->State, ActiveState::IsActivated);
  hunter.Javelin();
  EXPECT_EQ(engine.find("Javelin"), nullptr) << "its throwing animation may play out, but no throw";

  Enemy& enemy = Opponent(1);
  engine::Rigidbody& other = Body(enemy);
  // Starting from no constraints makes a hold by the fallen hunter visible.
  other.setConstraints(C::None);
  hunter.onTriggerEnter(RacerCollider(enemy));
  EXPECT_EQ(other.constraints(), C::None);
}

// A rig thrown off the track has nothing to meet any more: it leaves the physics world and drops on
// as a whole down to the world's floor. A rig that lands stays bodies, and so does a racer in the
// void with it.
TEST_F(HunterTest, AHunterKnockedIntoTheVoidLeavesThePhysicsWorldOneThatLandsDoesNot) {
  for (const bool overGround : {true, false}) {
    SCOPED_TRACE(overGround ? "over the ground" : "over the void");
    GameObject& ground = engine.createObject("Ground");
    // The ground's top is at height 0, and it spans x from -40 to 0 and z from 400 to 600, under
    // both hunter and racer. In the other round it lies at x = 300, leaving nothing beneath them.
    ground.transform().setPosition(overGround ? glm::vec3(-20, -0.5f, 500) : glm::vec3(300, 0, 0));
    ground.addComponent<engine::BoxCollider>().setSize({40, 1, 200});
    Player& player = ThePlayer();
    engine::Rigidbody& racer = Body(player);
    racer.setUseGravity(true);
    player.transform().setPosition({-20, 3, 520});
    Hunter& hunter = JavelinHunter(Hunter::Hunting::Player, {-20, 0, 500});
    engine.runFrame();
    hunter.onTriggerEnter(RacerCollider(player));
    ActiveRD& ragdoll = *hunter._ActiveRD;
    const engine::Transform& hips = ragdoll.HipsTransfrom->transform();

    RunSeconds(3);
    const float at3 = hips.position().y;
    // With gravity near 9.8 the rig falls at about 19.4 by now, so this half second takes it 9.7 +
    // 1.2 = 10.9 units down, just past the 10 required below.
    RunSeconds(0.5);
    EXPECT_EQ(ragdoll.State, ActiveState::IsActivated);
    for (const RigidComponent& part : ragdoll._rigidbodys)
      EXPECT_EQ(part.RigidBody->isKinematic(), !overGround);
    if (overGround) {
      EXPECT_GT(hips.position().y, -0.5f) << "it lies on the ground";
    } else {
      // Thrown up at 10 units a second: 3 s later it falls at about 20 a second and speeding up.
      EXPECT_LT(hips.position().y, at3 - 10);
      EXPECT_FALSE(racer.isKinematic());
      EXPECT_LT(racer.velocity().y, -20) << "a racer falls on as a body";
      RunSeconds(10);
      const float floor = engine.system<engine::PhysicsWorld>().floor();
      EXPECT_LT(hips.position().y, floor);
      EXPECT_GT(hips.position().y, floor - 2) << "it stops at the world's floor";
    }
    engine.destroy(hunter.gameObject());
    engine.destroy(ragdoll.gameObject());
    engine.destroy(ground);
    engine.runFrame();
  }
}

// Follows the rig through its states: getting up is ignored while animated, then a collapsed rig
// waits one frame, blends for half a second and is animated again.
TEST_F(HunterTest, AGettingUpRagdollBlendsBackToItsAnimatedPoseInHalfASecond) {
  Player& player = ThePlayer();
  Body(player);
  Hunter& hunter = JavelinHunter(Hunter::Hunting::Player, {-20, 0, 500});
  engine.runFrame();
  ActiveRD& ragdoll = *hunter._ActiveRD;
  ragdoll.RagdollOut();
  EXPECT_EQ(ragdoll.State, ActiveState::IsAnimated) << "only a collapsed rig gets up";
  hunter.onTriggerEnter(RacerCollider(player));
  RunSeconds(1);
  ragdoll.RagdollOut();
  EXPECT_EQ(ragdoll.State, ActiveState::WaitForStablePosition);
  engine.runFrame();
  EXPECT_EQ(ragdoll.State, ActiveState::BlendToAnimation);
  // The root has moved under the hips, which stay where the fall left them.
  const glm::vec3 hips = ragdoll.HipsTransfrom->transform().position();
  const glm::vec3 root = ragdoll.transform().position();
  EXPECT_NEAR(glm::distance(hips, ragdoll._storedHipsPosition), 0, 1e-3);
  EXPECT_NEAR(root.x, hips.x, 1e-3);
  EXPECT_NEAR(root.z, hips.z, 1e-3);
  // During the blend the parts are kinematic, so physics no longer pulls them away from the pose
  // being blended.
  for (const RigidComponent& part : ragdoll._rigidbodys) EXPECT_TRUE(part.RigidBody->isKinematic());
  RunSeconds(0.45);
  EXPECT_EQ(ragdoll.State, ActiveState::BlendToAnimation);
  RunSeconds(0.1);
  EXPECT_EQ(ragdoll.State, ActiveState::IsAnimated);
}

// attacks is whether the hunter swings at this creature, falls whether touching it knocks the
// hunter over. In these cases exactly one of the two holds.
struct SwordCase {
  const char* creature;
  bool attacks, falls;
};

// Being a giant doesn't help here: the elephant, which fells a javelin hunter, is attacked like
// the leopard.
TEST_F(HunterTest, OnlyATurtleIsSparedByTheAxeAndKnocksTheSwordHunterOver) {
  Player& player = ThePlayer();
  Body(player);
  for (const SwordCase& c : {SwordCase{"Turtle", false, true}, SwordCase{"Leopard", true, false},
                             SwordCase{"Elephant", true, false}}) {
    SCOPED_TRACE(c.creature);
    player.OnChangeCreatrue(c.creature);
    SwordHunter& hunter =
        Swordsman(Hunter::Hunting::Player, player.transform().position() + glm::vec3(0, 0, 1.5f));
    engine.runFrames(2);
    EXPECT_EQ(hunter._Animator->getBool("Attack"), c.attacks);
    hunter.onTriggerEnter(RacerCollider(player));
    EXPECT_EQ(hunter.isDead, c.falls);
    EXPECT_EQ(!axe_->enabled(), c.falls) << "a fallen sword hunter's axe hits no more";
    if (c.falls) {
      for (const RigidComponent& part : hunter._ActiveRD->_rigidbodys) {
        EXPECT_NEAR(part.RigidBody->velocity().y, 5, 1e-3);
        // The sideways throw may go either way along x, so just its size of 20 is checked.
        EXPECT_NEAR(std::abs(part.RigidBody->velocity().x), 20, 1e-3);
      }
    }
    engine.destroy(hunter.gameObject());
    engine.runFrame();
  }
}

// The camp is the last of four variants. Thirty trials per setting make a stray random pick show:
// an even choice among four would miss the camp thirty times running with a chance of about
// 0.0002.
TEST_F(HunterTest, AnObstacleSegmentShowsItsHunterCampOnlyWhenAskedTo) {
  for (bool isHunter : {false, true}) {
    for (int trial = 0; trial < 30; ++trial) {
      GameObject& segment = engine.createObject("Elephant segment");
      auto& choice = segment.addComponent<ElephantObstacles>();
      for (int i = 0; i < 4; ++i) {
        GameObject& variant = engine.createObject("Variant", &segment.transform());
        // Hidden at first, so a variant found active was switched on by the component.
        variant.setActive(false);
        choice.obstacles.emplace_back(variant);
      }
      choice.isHunter = isHunter;
      engine.runFrame();
      int shown = 0;
      for (int i = 0; i < 4; ++i) shown += choice.obstacles[i]->activeSelf() ? 1 : 0;
      EXPECT_EQ(shown, 1);
      EXPECT_EQ(choice.obstacles[3]->activeSelf(), isHunter);
      engine.destroy(segment);
    }
  }
}

// The game's own hunter, knocked over on open ground: thrown along the blow, it tumbles and lies
// down, its head and hands going with the bodies they ride on and nothing drawn sunk in the ground.
TEST_F(HunterTest, TheGamesHunterKnockedOverTumblesAndLiesDownOnTheGround) {
  for (const models::HunterKind kind : {models::HunterKind::javelin, models::HunterKind::sword}) {
    SCOPED_TRACE(kind == models::HunterKind::javelin ? "javelin hunter" : "sword hunter");
    GameObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({-20, -0.5f, 500});
    ground.addComponent<engine::BoxCollider>().setSize({40, 1, 200});
    GameObject& node = engine.createObject("Hunter");
    node.transform().setPosition({-20, 0, 480});
    models::BuildHunterModel(node, kind);
    GameObject& rig = node.transform().child(1).gameObject();
    auto& ragdoll = rig.addComponent<ActiveRD>();
    // The ragdoll is added by hand to the finished model, so its animator and hips have to be set
    // before the first frame.
    ragdoll.m_Animator = rig.getComponent<engine::Animator>();
    ragdoll.HipsTransfrom = models::HunterHips(node);
    engine.runFrame();
    const engine::Transform& hips = ragdoll.HipsTransfrom->transform();
    const engine::Transform& head = *hips.find("Spine/Chest/Head");
    const engine::Transform& hand = *hips.find("Spine/Chest/Arm right/Forearm right/Hand right");
    // The head's offset from the hips while standing. If the head didn't ride on the tumbling
    // bodies, this offset would stay nearly the same.
    const glm::vec3 headOnHips = head.position() - hips.position();
    ragdoll.RagdollIn(hunters::kBlowDirection, hunters::kBlowForce, false);

    RunSeconds(5);
    // The hunter started at z = 480, so its hips must have travelled more than 2 units.
    EXPECT_GT(hips.position().z, 482) << "thrown along the blow";
    EXPECT_LT(hips.position().y, 0.5f) << "lying down";
    EXPECT_GT(glm::distance(head.position() - hips.position(), headOnHips), 0.1f)
        << "the head went with the tumbling chest";
    for (const engine::Transform* t : {&head, &hand})
      EXPECT_GT(t->position().y, -0.05f) << t->gameObject().name() << " sunk in the ground";
    EXPECT_LT(glm::distance(head.position(), hips.position()), 1) << "the head stays on";
    engine.destroy(node);
    engine.destroy(rig);
    engine.destroy(ground);
    engine.runFrame();
  }
}

}  // namespace
