/*
 * Drives a particle effect through a real engine on fixed frames of 1/60 s and checks how many
 * particles live, how old they are and where they lie. Each test builds its engine and takes its
 * effect from one helper, whose rate of 30 a second, lifetime of 0.5 s and duration of 1 s are
 * behind the expected counts. A draw hook decides whether particles move, so tests without one
 * compare ages, counts or emission points. The seeded engine makes runs repeatable, and its next
 * random number shows whether an effect drew from it.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The fields are set between beginBuild and endBuild so that playOnAwake has its value before the
// effect wakes. The reference is valid only as long as the engine.
ParticleSystem& effect(Engine& engine, bool playOnAwake = false) {
  GameObject& o = engine.createObject("effect");
  engine.beginBuild();
  auto& p = o.addComponent<ParticleSystem>();
  p.playOnAwake = playOnAwake;
  p.rateOverTime = 30;
  p.startLifetime = 0.5f;
  p.duration = 1;
  engine.endBuild();
  return p;
}

}  // namespace

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
  Engine engine;
  engine.setDrawHook([] {});
  ParticleSystem& p = effect(engine);
  engine.runFrames(10);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
  p.play();
  // 15 frames are 0.25 s, so 7.5 particles are due; the tolerance of 1 takes either rounding.
  engine.runFrames(15);  // a quarter second at 30 a second
  EXPECT_TRUE(p.isPlaying());
  EXPECT_NEAR(p.particleCount(), 7, 1);
  engine.runFrames(45);  // lifetime 0.5 s: about 15 alive at a time
  EXPECT_NEAR(p.particleCount(), 15, 1);
  for (const Particle& particle : p.particles()) {
    EXPECT_LT(particle.age, 0.5f);
    // Without gravity a particle flies straight from the origin at its start speed, so its
    // distance follows from its age alone.
    EXPECT_NEAR(glm::length(particle.position), particle.age * p.startSpeed, 1e-3f);
  }
}

// Drawn or not, particles come, age and go alike and the engine's draws match; they fly, under
// gravity, only where frames are drawn.
TEST(ParticleSystem, ParticlesFlyOnlyWhereDrawnAndLiveAlikeEitherWay) {
  // Both runs share seed 5, and the pair holds copies, which outlive the engine. The extra draw at
  // the end differs if one run took more random numbers than the other.
  auto run = [](bool drawn) {
    Engine engine(nullptr, 5);
    if (drawn) engine.setDrawHook([] {});
    ParticleSystem& p = effect(engine, true);
    p.gravityModifier = 1;
    engine.runFrames(20);
    return std::pair{p.particles(), engine.random().nextU32()};
  };
  const auto [drawn, drawnNext] = run(true);
  const auto [headless, headlessNext] = run(false);
  EXPECT_EQ(drawnNext, headlessNext);
  ASSERT_EQ(drawn.size(), headless.size());
  // 20 frames at 30 a second give about 10 particles; without this check the loop could pass on an
  // empty list.
  ASSERT_GT(drawn.size(), 5u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].age, headless[i].age);
    EXPECT_EQ(headless[i].position, glm::vec3(0)) << "stays where it was emitted";
    // A particle emitted in the last frame has age 0 and still lies at the origin.
    if (drawn[i].age <= 0) continue;
    EXPECT_NE(drawn[i].position, glm::vec3(0));
    EXPECT_LT(drawn[i].velocity.y, headless[i].velocity.y) << "gravity pulls what flies";
  }
  EXPECT_GT(glm::length(drawn.front().position), 0.5f) << "the oldest has flown off";
}

TEST(ParticleSystem, StopKeepsOrClearsParticlesAndEndsPlaying) {
  Engine engine;
  ParticleSystem& p = effect(engine, true);
  engine.runFrames(20);
  ASSERT_TRUE(p.isPlaying());
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  const int alive = p.particleCount();
  EXPECT_GT(alive, 0);
  // After 20 frames the oldest is about a third of a second old, so one more frame brings none to
  // 0.5 s.
  engine.runFrame();
  EXPECT_EQ(p.particleCount(), alive) << "no new ones, the old ones live on";
  engine.runFrames(30);
  EXPECT_EQ(p.particleCount(), 0);

  p.play();
  engine.runFrames(20);
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0);
}

// An effect that sat idle ages what it is given again, the frame it gets it.
TEST(ParticleSystem, AnIdleEffectGivenParticlesAgesThemFromTheNextFrame) {
  Engine engine;
  ParticleSystem& p = effect(engine);
  engine.runFrames(5);
  ASSERT_TRUE(p.idle());
  p.emit(3);
  EXPECT_FALSE(p.idle());
  engine.runFrame();
  ASSERT_EQ(p.particleCount(), 3);
  EXPECT_NEAR(p.particles()[0].age, 1 / 60.0f, 1e-6f);
  // With the frame already run this makes 31/60 s, just past the lifetime.
  engine.runFrames(30);
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_TRUE(p.idle());
}

TEST(ParticleSystem, OneShotEndsAfterDurationAndItsLastParticleBurstsIncluded) {
  Engine engine;
  ParticleSystem& p = effect(engine);
  p.loop = false;
  p.rateOverTime = 0;
  // Each burst is a time in seconds and a count. With the rate at 0, nothing else adds to the
  // counts below.
  p.bursts = {{0, 12}, {0.5f, 3}};
  p.play();
  engine.runFrame();
  EXPECT_EQ(p.particleCount(), 12);
  // Frame 31 ends at 0.517 s: past the second burst at 0.5 s and past the life of the first.
  engine.runFrames(30);
  EXPECT_EQ(p.particleCount(), 3) << "the first burst is gone, the second just out";
  // At 61 frames, 1.017 s, both the duration and the life of the second burst are over.
  engine.runFrames(30);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
}

TEST(ParticleSystem, LoopingRestartsItsBurstsEveryCycle) {
  Engine engine;
  ParticleSystem& p = effect(engine);
  p.rateOverTime = 0;
  // Longer than the three seconds run, so no particle dies and the count adds up over the cycles.
  p.startLifetime = 10;
  p.bursts = {{0, 5}};
  p.play();
  // Bursts fall at 0, 1, 2 and 3 s; the extra frame carries the run into the fourth cycle, giving
  // 4 times 5.
  engine.runFrames(60 * 3 + 1);
  EXPECT_EQ(p.particleCount(), 5 * 4);
  EXPECT_TRUE(p.isPlaying());
}

TEST(ParticleSystem, PlayAndStopReachChildEffects) {
  Engine engine;
  ParticleSystem& parent = effect(engine);
  GameObject& child = engine.createObject("spray", &parent.transform());
  auto& spray = child.addComponent<ParticleSystem>();
  spray.playOnAwake = false;
  // The child is added outside a build, so it may have woken before playOnAwake was cleared;
  // stopping it gives a known start.
  spray.stop();
  parent.play();
  EXPECT_TRUE(spray.isPlaying());
  // The second argument keeps the stop from reaching children, which the plain stop() below does
  // reach.
  parent.stop(false, false);
  EXPECT_TRUE(spray.isPlaying());
  parent.stop();
  EXPECT_FALSE(spray.isPlaying());
}

TEST(ParticleSystem, SameSeedSameParticles) {
  auto run = [](uint64_t seed) {
    Engine engine(nullptr, seed);
    ParticleSystem& p = effect(engine, true);
    // Nothing is drawn here, so particles stay where they were emitted. With no radius they would
    // all lie at the origin and seeds 7 and 8 would look alike.
    p.shapeRadius = 0.5f;
    engine.runFrames(20);
    return p.particles();
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  EXPECT_NE(a[0].position, c[0].position);
}

// A cosmetic effect with its own random source leaves the engine's draws where they were, and
// still replays from its own seed.
TEST(ParticleSystem, AnEffectWithItsOwnRandomLeavesTheEnginesDrawsAlone) {
  auto run = [](bool cosmetic) {
    Engine engine(nullptr, 7);
    ParticleSystem& p = effect(engine, true);
    // Must come before the first frame, or particles would already have drawn from the engine.
    if (cosmetic) p.useOwnRandom(3);
    p.shapeRadius = 0.5f;
    engine.runFrames(20);
    return std::pair{p.particles().front().position, engine.random().nextU32()};
  };
  Engine untouched(nullptr, 7);
  // The first number of a fresh engine with the same seed: a run that yields it next has taken
  // nothing from the engine.
  const uint32_t next = untouched.random().nextU32();
  EXPECT_EQ(run(true).second, next);
  EXPECT_NE(run(false).second, next) << "an ordinary effect draws from the engine";
  EXPECT_EQ(run(true).first, run(true).first);
}

TEST(ParticleSystem, DeactivatedEffectClearsAndPlaysAfreshOnReturn) {
  Engine engine;
  ParticleSystem& p = effect(engine, true);
  engine.runFrames(20);
  ASSERT_GT(p.particleCount(), 0);
  p.gameObject().setActive(false);
  // Checked without running a frame: deactivating clears at once.
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying());
  EXPECT_EQ(p.time(), 0);
}
