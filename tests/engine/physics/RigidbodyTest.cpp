/*
 * Checks how rigid bodies and the joints between them move when the engine runs, against positions
 * and speeds worked out by hand. A test makes its own Engine, adds bodies and boxes through the
 * test kit, sets them up or pushes them, runs frames and reads the results back. Frames and
 * physics steps differ: 60 frames hold 50 steps of 0.02 seconds, so 30 frames are half a second
 * and two frames are taken as one step. Contacts are read from a journal of text lines shared by
 * the components that write to it.
 */
#include <gtest/gtest.h>

#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

struct FreezeCase {
  RigidbodyConstraints freeze;
  glm::bvec3 held;
};

class FreezeAxes : public testing::TestWithParam<FreezeCase> {};

}  // namespace

TEST_P(FreezeAxes, FrozenPositionAxesHoldUnderVelocityGravityAndMoves) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {1, 2, 3}, {1, 1, 1}, true);
  rb.setConstraints(GetParam().freeze);
  rb.setVelocity({2, 2, 2});
  rb.addForce({0, 0, 5}, ForceMode::Impulse);
  engine.runFrames(30);
  rb.move({1, 1, 1});
  engine.runFrames(2);
  const glm::vec3 start(1, 2, 3);
  for (int axis = 0; axis < 3; ++axis) {
    // A held axis must match the start to float precision; a free one must have moved by more than
    // 0.1, so a body that is stuck altogether fails too.
    if (GetParam().held[axis]) {
      EXPECT_FLOAT_EQ(rb.position()[axis], start[axis]) << "axis " << axis;
    } else {
      EXPECT_GT(std::abs(rb.position()[axis] - start[axis]), 0.1f) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeAxes,
    testing::Values(FreezeCase{RigidbodyConstraints::FreezePositionX, {true, false, false}},
                    FreezeCase{RigidbodyConstraints::FreezePositionY, {false, true, false}},
                    FreezeCase{RigidbodyConstraints::FreezePositionX |
                                   RigidbodyConstraints::FreezePositionY |
                                   RigidbodyConstraints::FreezeRotation,
                               {true, true, false}},
                    FreezeCase{RigidbodyConstraints::FreezeAll, {true, true, true}}));

TEST(Rigidbody, FreezingMidFallStopsAtOnceAndFrozenRotationHolds) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 10, 0}, {1, 1, 1}, true);
  engine.runFrames(30);
  // Taken at about 4.9 units per second of fall, so a single step let through after the freeze
  // would show as a difference of about 0.1.
  const float y = rb.position().y;
  rb.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  rb.setAngularVelocity({3, 3, 3});
  engine.runFrames(30);
  EXPECT_FLOAT_EQ(rb.position().y, y);
  EXPECT_EQ(rb.velocity().y, 0);
  EXPECT_FLOAT_EQ(glm::abs(rb.rotation().w), 1);
}

TEST(Rigidbody, ABodyFreedFromAFrozenRotationSpinsAsOneThatWasNeverFrozen) {
  // An uneven box spun off its axes: the spin axis wanders as the gyroscopic effect works on it.
  Engine engine;
  Rigidbody& free = body(engine, "free", {0, 0, 0}, {1, 2, 4});
  Rigidbody& freed = body(engine, "freed", {20, 0, 0}, {1, 2, 4});
  freed.setConstraints(RigidbodyConstraints::FreezeRotation);
  freed.setConstraints(RigidbodyConstraints::None);
  const glm::vec3 spin(3, 4, 0.5f);
  free.setAngularVelocity(spin);
  freed.setAngularVelocity(spin);
  engine.runFrames(60);
  // Shows that the gyroscopic effect was at work; without it the two bodies could agree even if
  // the frozen spell had lost something.
  EXPECT_GT(glm::length(free.angularVelocity() - spin), 0.1f);
  // Exact equality is asked for: both bodies should go through the same arithmetic, so a
  // difference in the last bit means the frozen spell left a trace.
  EXPECT_EQ(freed.angularVelocity(), free.angularVelocity());
  EXPECT_EQ(freed.rotation(), free.rotation());
}

TEST(Rigidbody, GravityOffFloatsAndWorldGravityDoesNotOverrideIt) {
  Engine engine;
  Rigidbody& floating = body(engine, "floating", {0, 10, 0}, {1, 1, 1}, false);
  Rigidbody& falling = body(engine, "falling", {5, 10, 0}, {1, 1, 1}, true);
  engine.system<PhysicsWorld>().setGravity({0, -20, 0});
  // The speed grows by 0.4 a step, so the drop is 20 * 0.02 * 0.02 * (1 + 2 + ... + 50) = 10.2.
  // That ends at -0.2, with no ground in the scene to stop it.
  engine.runFrames(60);  // 50 steps: one second
  EXPECT_FLOAT_EQ(floating.position().y, 10);
  // Semi-implicit Euler: 0.5 g t^2 plus half a step's worth.
  EXPECT_NEAR(falling.position().y, 10 - 0.5f * 20 * (1 + 0.02f), 0.01f);
  floating.setUseGravity(true);
  engine.runFrames(6);
  EXPECT_LT(floating.position().y, 10);
}

TEST(Rigidbody, MoveCoversItsDisplacementWhileGravityStillActs) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 10, 0}, {1, 1, 1}, true);
  rb.gameObject().addComponent<Driver>(glm::vec3(0, 0, 5));
  engine.runFrames(60);
  // Driver's vector acts as a speed: 5 units a second is 0.1 a step, and 50 steps cover 5. The
  // fall beside it comes to about 5.0, as for a body that is not driven, so the move must not
  // cancel gravity.
  EXPECT_NEAR(rb.position().z, 5, 1e-3f);
  EXPECT_NEAR(rb.position().y, 10 - 0.5f * 9.81f * 1.02f, 0.01f);
  EXPECT_NEAR(rb.velocity().z, 0, 1e-4f) << "the move is not left in the velocity";
}

TEST(Rigidbody, DrivenBodyRunsAlongGroundWithoutSinkingOrStalling) {
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {10, 1, 100});
  Rigidbody& rb = body(engine, "rb", {0, 0.5f, 0}, {1, 1, 1}, true);
  rb.setConstraints(RigidbodyConstraints::FreezeRotation);
  rb.gameObject().addComponent<Driver>(glm::vec3(0, 0, 10));
  engine.runFrames(120);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
  // Ground friction takes a little of every step's move.
  EXPECT_GT(rb.position().z, 19.0f);
  EXPECT_LT(rb.position().z, 20.01f);
}

TEST(Rigidbody, AKnockAgainstTheMoveDiesAwayOnTheGround) {
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {10, 1, 100});
  Rigidbody& rb = body(engine, "rb", {0, 0.5f, 0}, {1, 1, 1}, true);
  rb.setConstraints(RigidbodyConstraints::FreezeRotation);
  rb.gameObject().addComponent<Driver>(glm::vec3(0, 0, 10));
  engine.runFrames(10);
  // The knock of -8 works against the driven 10 and leaves 2 forward. Friction then has four
  // seconds to wear it down; the last half second could cover 5 at full speed, so more than 4.5
  // means the knock is nearly gone.
  rb.setVelocity({0, 0, -8});
  engine.runFrames(240);
  const float before = rb.position().z;
  engine.runFrames(30);
  EXPECT_GT(rb.position().z - before, 4.5f) << "back to nearly the full driven speed";
  EXPECT_GT(rb.velocity().z, -0.5f);
}

TEST(Rigidbody, MovePositionOfKinematicBodyTakesEffectAtTheStep) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 0, 0}, {1, 1, 1});
  rb.setIsKinematic(true);
  rb.movePosition({0, 0, 2});
  // The call leaves the position alone; it changes when the next step runs, and the kinematic body
  // then lands on the target exactly.
  EXPECT_EQ(rb.position().z, 0);
  engine.runFrames(2);
  EXPECT_EQ(rb.position().z, 2);
}

// Moves its kinematic body by the same step at every physics step.
class Stepper : public Component {
 public:
  glm::vec3 perStep{0};
  void fixedUpdate() override {
    // Reads the pose as it is when the step calls, so the moves add up. The pointer is used
    // unchecked: the object must have a Rigidbody by the time a step runs.
    Rigidbody& rb = *getComponent<Rigidbody>();
    rb.movePosition(rb.position() + perStep);
  }
};

// A kinematic body's velocity is worked out from its moves, step by step: standing, moving,
// standing again somewhere else, and moving once more as it did before. Standing, it has to the
// bit what Bullet works out from its pose to the same pose.
TEST(Rigidbody, KinematicBodyVelocityFollowsEachMoveAndStop) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {1, 2, 3}, {1, 1, 1});
  // A turn about a slanted axis gives a quaternion with rounding in it, so Bullet's velocity from
  // a pose to itself may be a tiny value instead of zero. That is why standing is compared with
  // Bullet's own result and not with 0.
  rb.transform().setRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
  rb.setIsKinematic(true);
  auto& stepper = rb.gameObject().addComponent<Stepper>();
  const glm::vec3 forward(0, 0, 10 * Time::fixedDeltaTime);
  const auto expectStanding = [&](const std::string& when) {
    const btTransform pose = toBt(rb.position(), rb.rotation());
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(pose, pose, Time::fixedDeltaTime, linear, angular);
    EXPECT_EQ(rb.velocity(), toGlm(linear)) << when;
    EXPECT_EQ(rb.angularVelocity(), toGlm(angular)) << when;
  };
  // The second round stops a body that has been moving, where the first begins at rest, so
  // stopping and starting are both seen with a history behind them.
  for (int round = 0; round < 2; ++round) {
    const std::string which = ", round " + std::to_string(round);
    stepper.perStep = glm::vec3(0);
    engine.runFrames(2);  // the first step standing
    EXPECT_NEAR(glm::length(rb.velocity()), 0, 1e-3f) << "stopping" << which;
    engine.runFrames(28);
    expectStanding("standing" + which);
    stepper.perStep = forward;
    engine.runFrames(2);  // the first step moving
    EXPECT_NEAR(rb.velocity().z, 10, 1e-3f) << "starting" << which;
    engine.runFrames(28);
    EXPECT_NEAR(rb.velocity().z, 10, 1e-3f) << "moving" << which;
  }
  stepper.perStep = glm::vec3(0);
  engine.runFrames(30);
  expectStanding("standing where it went");
}

// Two bodies told to ignore each other pass through; once one is gone, a body made after it meets
// the other again (Bullet keeps the ignored ones by address, and the new one may get the old's).
TEST(Rigidbody, BodiesThatIgnoreEachOtherPassThroughUntilOneIsGone) {
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& low = body(engine, "low", {0, 0.5f, 0}, {1, 1, 1}, true);
  Rigidbody& high = body(engine, "high", {0, 2, 0}, {1, 1, 1}, true);
  // Told to high alone, yet it has to work for the pair: high falls from 2 through low, and both
  // rest at 0.5 in the same place.
  high.ignoreCollisionsWith(low);
  high.ignoreCollisionsWith(low);  // again: no change
  engine.runFrames(120);
  EXPECT_NEAR(high.position().y, 0.5f, 0.05f) << "fell through the low box onto the ground";
  EXPECT_NEAR(low.position().y, 0.5f, 0.05f);

  engine.destroy(high.gameObject());
  engine.runFrames(1);
  Rigidbody& next = body(engine, "next", {0, 2, 0}, {1, 1, 1}, true);
  engine.runFrames(120);
  // Low's top is at 1, so a unit box resting on it has its centre at 1.5; 0.5 would mean that the
  // ignoring outlived the destroyed body.
  EXPECT_NEAR(next.position().y, 1.5f, 0.05f) << "lands on the low box";
}

// A falling body's collider follows what code does to its object between steps, though the step
// itself moves that object all the time: grown while it rests, it stands on the ground again.
TEST(Rigidbody, ABodyGrownByCodeWhileItRestsStandsOnTheGroundAtItsNewSize) {
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& rb = body(engine, "rb", {0, 2, 0}, {1, 1, 1}, true);
  engine.runFrames(120);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
  // Growing about the centre at 0.5 puts the bottom at -0.5, inside the ground, so the body has to
  // be pushed up until its centre is at 1.
  rb.transform().setLocalScale({2, 2, 2});
  engine.runFrames(120);
  EXPECT_NEAR(rb.position().y, 1, 0.02f);
}

struct ForceCase {
  ForceMode mode;
  float expected;  // velocity gained by a 2 kg body from a push of 10
};

class ForceModes : public testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, VelocityGainedFollowsMode) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 0, 0}, {1, 1, 1});
  rb.setMass(2);
  engine.runFrame();
  rb.addForce({10, 0, 0}, GetParam().mode);
  engine.runFrames(2);  // a force acts for one step only
  EXPECT_NEAR(rb.velocity().x, GetParam().expected, 1e-4f);
}

// Force gives 10 / 2 kg * 0.02 s = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse
// leaves out the time: 10 / 2 = 5. VelocityChange leaves out both and gives 10.
INSTANTIATE_TEST_SUITE_P(Rigidbody, ForceModes,
                         testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                         ForceCase{ForceMode::Acceleration, 10 * 0.02f},
                                         ForceCase{ForceMode::Impulse, 10.0f / 2},
                                         ForceCase{ForceMode::VelocityChange, 10}));

TEST(Rigidbody, ExplosionForceFallsOffLinearlyWithDistance) {
  Engine engine;
  // Unit boxes whose nearest faces are 0, 2.5, 5 and 12 from the centre; radius 10.
  const float faces[] = {0, 2.5f, 5, 12};
  std::vector<Rigidbody*> bodies;
  // d is the distance to the near face, so the centre goes half a box further out. No frame runs
  // in this test: velocities are read straight after the push, so the later body put in the same
  // place as one of these does not disturb it.
  for (float d : faces) bodies.push_back(&body(engine, "b", {0, 0, d + 0.5f}, {1, 1, 1}));
  for (Rigidbody* rb : bodies) rb->addExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  // The push is 100 * (1 - d / 10) on a mass of 1: 100 at the centre, 75 at 2.5, 50 at 5, and
  // nothing at 12, which is beyond the radius.
  EXPECT_NEAR(bodies[0]->velocity().z, 100, 1e-3f);
  EXPECT_NEAR(bodies[1]->velocity().z, 75, 1e-3f);
  EXPECT_NEAR(bodies[2]->velocity().z, 50, 1e-3f);
  EXPECT_EQ(bodies[3]->velocity(), glm::vec3(0));
  // The upwards modifier tilts the push upwards without changing the falloff.
  Rigidbody& lifted = body(engine, "lifted", {0, 0, 5.5f}, {1, 1, 1});
  // The modifier equals the body's distance of 5.5 in z, so the push points along (0, 5.5, 5.5):
  // equal shares of about 35.4 up and away, with the length still 50.
  lifted.addExplosionForce(100, {0, 0, 0}, 10, 5.5f, ForceMode::Impulse);
  EXPECT_NEAR(glm::length(lifted.velocity()), 50, 1e-3f);
  EXPECT_NEAR(lifted.velocity().y, lifted.velocity().z, 1e-3f);
}

// Angular damping takes its share of the spin each second and nothing of the flight.
TEST(Rigidbody, AngularDampingSlowsTheSpinOnly) {
  // What is left after a second is 10 * (1 - damping); 1.5 acts like full damping and must not
  // turn the spin round.
  const struct {
    float damping, spinAfterASecond;
  } cases[] = {{0, 10}, {0.5f, 5}, {0.9f, 1}, {1.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("damping " + std::to_string(c.damping));
    Engine engine;
    Rigidbody& rb = body(engine, "spinner", {0, 0, 0}, {1, 1, 1});
    rb.setAngularDamping(c.damping);
    rb.setAngularVelocity({0, 10, 0});
    rb.setVelocity({0, 0, 3});
    engine.runFrames(60);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), c.spinAfterASecond, 0.05f);
    EXPECT_NEAR(rb.velocity().z, 3, 1e-4f);
  }
}

TEST(Rigidbody, SleepingBodyWakesForImpulse) {
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody& rb = body(engine, "rb", {0, 0.5f, 0}, {1, 1, 1}, true);
  engine.runFrames(60 * 4);
  ASSERT_TRUE(rb.isSleeping());
  rb.addForce({0, 5, 0}, ForceMode::VelocityChange);
  // Five steps: 5 up for 0.1 seconds is 0.5, less about 0.06 for gravity, so the body gets from
  // 0.5 to about 0.94.
  engine.runFrames(6);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_GT(rb.position().y, 0.9f);
}

TEST(Rigidbody, KinematicBodyDropsWhenMadeDynamicAndTeleportsFollowCode) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 5, 0}, {1, 1, 1}, true);
  rb.setIsKinematic(true);
  engine.runFrames(30);
  EXPECT_EQ(rb.position().y, 5);
  rb.setIsKinematic(false);
  engine.runFrames(30);
  EXPECT_LT(rb.position().y, 4);
  rb.transform().setPosition({3, 20, 0});
  // The fall goes on from the new place: its speed of about 5 takes some 0.1 off the height in
  // this one step.
  engine.runFrames(2);
  EXPECT_NEAR(rb.position().x, 3, 1e-4f);
  EXPECT_GT(rb.position().y, 19);
}

TEST(Rigidbody, MassChangeKeepsBodySimulating) {
  Engine engine;
  Rigidbody& rb = body(engine, "rb", {0, 0, 0}, {1, 1, 1});
  rb.setMass(10);
  rb.addForce({10, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
  rb.setMass(1);
  rb.addForce({10, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().x, 11, 1e-5f);
}

TEST(CharacterJoint, HoldsHangingBodyAtItsAnchorWithinLimits) {
  Engine engine;
  Rigidbody& top = body(engine, "top", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
  top.setIsKinematic(true);
  Rigidbody& limb = body(engine, "limb", {0, 4, 0}, {0.5f, 1, 0.5f}, true);
  auto& joint = limb.gameObject().addComponent<CharacterJoint>();
  // The anchor is in limb's own space: 4 + 0.5 puts the pivot at y = 4.5. Seen from top at y = 5
  // that is -0.5, which the joint works out for itself as connectedAnchor.
  joint.setAnchor({0, 0.5f, 0});
  joint.setAxis({0, 1, 0});
  joint.setConnectedBody(&top);
  engine.runFrames(120);
  ASSERT_TRUE(joint.linked());
  EXPECT_NEAR(joint.connectedAnchor().y, -0.5f, 1e-4f);
  const glm::vec3 anchor = limb.transform().transformPoint(joint.anchor());
  EXPECT_NEAR(glm::length(anchor - glm::vec3(0, 4.5f, 0)), 0, 0.05f);
  // Destroying the connected body unlinks the joint; the limb falls free.
  engine.destroy(top.gameObject());
  engine.runFrames(30);
  EXPECT_FALSE(joint.linked());
  EXPECT_LT(limb.position().y, 3.5f);
}

TEST(Rigidbody, TeleportedKinematicBodyDoesNotFlingWhatItLandsOn) {
  Engine engine;
  Rigidbody& k = body(engine, "k", {0, 0, -10}, {1, 1, 1});
  k.setIsKinematic(true);
  Rigidbody& crate = body(engine, "crate", {0, 0, 0.9f}, {1, 1, 1});
  engine.runFrames(3);
  // k now ends at z = 0.5 and crate begins at 0.4, an overlap of 0.1. Were the jump of 10 read as
  // one step of motion, it would be a speed of 500 and crate would be thrown away.
  k.setPosition({0, 0, 0});
  engine.runFrames(6);
  EXPECT_LT(glm::length(crate.velocity()), 5) << "only pushed out of the overlap";
}

// A ragdoll at rest: kinematic parts with their colliders off and a joint between them. Nothing
// of it is stepped, yet the parts follow their objects; switched on, it falls as one and lands.
TEST(CharacterJoint, WaitsWhileNeitherBodyCanMoveAndHoldsOnceOneCan) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& top = body(engine, "top", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true);
  Rigidbody& limb = body(engine, "limb", {0, 4, 0}, {0.5f, 1, 0.5f}, true);
  limb.gameObject().addComponent<ContactJournal>(journal);
  auto& joint = limb.gameObject().addComponent<CharacterJoint>();
  joint.setAnchor({0, 0.5f, 0});
  joint.setAxis({0, 1, 0});
  joint.setConnectedBody(&top);
  for (Rigidbody* part : {&top, &limb}) {
    part->setIsKinematic(true);
    part->getComponent<Collider>()->setEnabled(false);
  }
  engine.runFrames(10);
  // With both bodies kinematic the joint has nothing to hold, so it stays unlinked until one of
  // them can move.
  EXPECT_FALSE(joint.linked());
  top.transform().setPosition({2, 6, 0});
  limb.transform().setPosition({2, 5, 0});
  engine.runFrames(10);
  EXPECT_EQ(top.position(), glm::vec3(2, 6, 0));
  EXPECT_TRUE(journal.empty());

  // Colliders on, still kinematic: the parts are solid again.
  for (Rigidbody* part : {&top, &limb}) part->getComponent<Collider>()->setEnabled(true);
  Rigidbody& probe = body(engine, "probe", {2, 8, 0}, {0.4f, 0.4f, 0.4f}, true);
  probe.gameObject().addComponent<ContactJournal>(journal);
  engine.runFrames(60);
  // Top's upper face is at 6.25, so a probe resting on it stays above 6; had the collider stayed
  // off, the probe would have fallen through.
  EXPECT_GT(probe.position().y, 6);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "probe:hit:top");
  // Gone before the fall, so that it neither weighs on the parts nor adds lines to the journal.
  engine.destroy(probe.gameObject());

  for (Rigidbody* part : {&top, &limb}) part->setIsKinematic(false);
  engine.runFrames(1);
  EXPECT_TRUE(joint.linked());
  engine.runFrames(120);
  EXPECT_LT(top.position().y, 1.5f);
  const glm::vec3 anchor = limb.transform().transformPoint(joint.anchor());
  // The same pivot taken through each body; the distance between the two world points is how far
  // the joint has been pulled apart.
  const glm::vec3 connected = top.transform().transformPoint(joint.connectedAnchor());
  EXPECT_LT(glm::length(anchor - connected), 0.1f) << "the joint held through the fall";
  const std::vector<std::string> limbLines = linesOf(journal, "limb:");
  ASSERT_FALSE(limbLines.empty());
  EXPECT_EQ(limbLines[0], "limb:hit:ground");
}

// A breakable piece: frozen, collider off, it sits out the step; freed, it drops and lands.
TEST(Rigidbody, FrozenBodyWithoutColliderSitsOutUntilFreed) {
  std::vector<std::string> journal;
  Engine engine;
  box(engine, "ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& piece = body(engine, "piece", {0, 3, 0}, {1, 1, 1}, true);
  piece.gameObject().addComponent<ContactJournal>(journal);
  piece.setConstraints(RigidbodyConstraints::FreezeAll);
  piece.getComponent<Collider>()->setEnabled(false);
  engine.runFrames(30);
  EXPECT_EQ(piece.position(), glm::vec3(0, 3, 0));
  // The collider has to be on again for the landing: once freed, the piece falls 2.5 and needs its
  // shape to stop on the ground.
  piece.getComponent<Collider>()->setEnabled(true);
  piece.setConstraints(RigidbodyConstraints::None);
  engine.runFrames(90);
  EXPECT_NEAR(piece.position().y, 0.5f, 0.05f);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal[0], "piece:hit:ground");
}

TEST(Rigidbody, BodyFallingFarBelowTheWorldStopsUntilPutBack) {
  Engine engine;
  box(engine, "ledge", {0, -0.5f, 0}, {4, 1, 4});
  auto& world = engine.system<PhysicsWorld>();
  // The ledge's underside is at -0.5 - 0.5 = -1, and the floor is measured down from there.
  EXPECT_FLOAT_EQ(world.floor(), -1 - PhysicsWorld::fallDepth);
  Rigidbody& debris = body(engine, "debris", {10, 0, 0}, {1, 1, 1}, true);
  engine.runFrames(60 * 5);
  const glm::vec3 stopped = debris.position();
  EXPECT_LT(stopped.y, world.floor());
  EXPECT_GT(stopped.y, world.floor() - 5);
  EXPECT_TRUE(debris.isSleeping());
  EXPECT_EQ(debris.velocity(), glm::vec3(0));
  engine.runFrames(30);
  EXPECT_EQ(debris.position(), stopped);

  // Put back on the ledge by code, it falls and lands again.
  debris.setPosition({0, 3, 0});
  engine.runFrames(90);
  EXPECT_NEAR(debris.position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, TheWorldsFloorIsTheLoadedScenes) {
  Engine engine;
  engine.registerScene(1, [](Engine& e) { box(e, "low ledge", {0, -0.5f, 0}, {4, 1, 4}); });
  engine.registerScene(2, [](Engine& e) { box(e, "high ledge", {0, 199.5f, 0}, {4, 1, 4}); });
  auto& world = engine.system<PhysicsWorld>();
  engine.loadSceneNow(1);
  EXPECT_FLOAT_EQ(world.floor(), -1 - PhysicsWorld::fallDepth);
  // The new floor is higher, so a lowest point carried over from the first scene would show: 199.5
  // - 0.5 gives 199, not -1.
  engine.loadSceneNow(2);
  EXPECT_FLOAT_EQ(world.floor(), 199 - PhysicsWorld::fallDepth);
}

TEST(Rigidbody, ABodyPushedIntoAWallHangsThereUnlessItSlidesAlongWalls) {
  for (const bool slides : {false, true}) {
    SCOPED_TRACE(slides ? "slides" : "sticks");
    Engine engine;
    box(engine, "ground", {0, -0.5f, 0}, {20, 1, 20});
    box(engine, "wall", {0, 5, 3}, {20, 10, 1});
    Rigidbody& racer = body(engine, "racer", {0, 4, 0}, {1, 1, 1}, true);
    racer.setConstraints(RigidbodyConstraints::FreezeRotation);
    racer.setSlidesAlongWalls(slides);
    // The wall's near face is at z = 2.5, so the racer's centre stops at 2. The push makes
    // friction against the wall, which holds the body near the height where it hit, unless it
    // slides; then it drops to 0.5 on the ground.
    racer.gameObject().addComponent<Driver>(glm::vec3(0, 0, 11));
    engine.runFrames(120);
    EXPECT_NEAR(racer.position().z, 2, 0.1f) << "the wall stops the push either way";
    if (slides) {
      EXPECT_NEAR(racer.position().y, 0.5f, 0.1f);
    } else {
      EXPECT_GT(racer.position().y, 3);
    }
  }
}
