/*
 * Checks camera shakes as they are drawn. CameraShake holds the running shakes, and the
 * CameraShaker component on the camera applies them for the drawing of a frame only, so game code
 * between frames sees the unshaken pose. ShakeScene therefore records the position in the draw
 * hook, and the tests compare those samples with the rest position.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/CameraShake.h"
#include "engine/services/CameraShaker.h"

using namespace engine;

namespace {

// Samples the camera's pose when the frame draws, where the shake shows.
struct ShakeScene {
  ShakeScene() {
    camera.transform().setLocalPosition(rest);
    camera.addComponent<CameraShaker>();
    // The hook captures this, so a ShakeScene must stay where it was constructed and not be copied
    // or moved.
    engine.setDrawHook([this] { drawn.push_back(camera.transform().localPosition()); });
  }
  CameraShake& shakes() { return engine.system<CameraShake>(); }
  float lastOffset() const { return glm::length(drawn.back() - rest); }

  Engine engine;
  // Has to follow engine, because members are initialized in the order of declaration and this one
  // calls it.
  GameObject& camera = engine.createObject("Main Camera");
  glm::vec3 rest{0, 5, -10};
  std::vector<glm::vec3> drawn;
};

}  // namespace

TEST(CameraShake, AOneOffShakeFadesOutAndLeavesTheCameraWhereItWas) {
  ShakeScene s;
  // With a fade-in time of 0 the shake starts out fading, from full strength to nothing in 0.75
  // seconds.
  auto shake = s.shakes().shakeOnce(5, 7.5f, 0, 0.75f);
  EXPECT_EQ(shake->state(), CameraShakeInstance::State::fadingOut);
  float strongest = 0;
  for (int i = 0; i < 30; ++i) {
    s.engine.runFrame();
    strongest = std::max(strongest, s.lastOffset());
    // Between frames game code sees the camera's own pose.
    EXPECT_EQ(s.camera.transform().localPosition(), s.rest);
  }
  EXPECT_GT(strongest, 0.05f);
  // The upper bound works out to 0.675 units; the lower one above rules out a shake that never
  // shows.
  EXPECT_LE(strongest, 5 * 0.5f * 0.15f * 1.8f);
  s.engine.runFrames(20);  // past 0.75 s
  EXPECT_TRUE(s.shakes().shakeInstances().empty());
  EXPECT_EQ(shake->state(), CameraShakeInstance::State::inactive);
  EXPECT_EQ(s.drawn.back(), s.rest);
  EXPECT_EQ(s.camera.transform().localRotation(), glm::quat(1, 0, 0, 0));
}

TEST(CameraShake, ASustainedShakeLastsUntilRemoved) {
  ShakeScene s;
  // The fade-in takes 0.25 seconds, so one frame later it is still rising, and after 600 more it
  // holds its level.
  auto rumble = s.shakes().startShake(0.8f, 2.5f, 0.25f);
  s.engine.runFrame();
  EXPECT_EQ(rumble->state(), CameraShakeInstance::State::fadingIn);
  s.engine.runFrames(600);
  EXPECT_EQ(rumble->state(), CameraShakeInstance::State::sustained);
  EXPECT_EQ(s.shakes().shakeInstances().size(), 1u);
  EXPECT_GT(s.lastOffset(), 0);

  s.shakes().shakeOnce(5, 7.5f, 0, 0.75f);
  EXPECT_EQ(s.shakes().shakeInstances().size(), 2u);
  s.shakes().removeAll();
  s.engine.runFrame();
  EXPECT_EQ(s.drawn.back(), s.rest);

  auto again = s.shakes().startShake(0.8f, 2.5f, 0);
  s.engine.runFrame();
  // A sustained shake has no end of its own; once told to fade out, it leaves the list when the
  // fade is over.
  again->startFadeOut(0.5f);
  s.engine.runFrames(40);
  EXPECT_TRUE(s.shakes().shakeInstances().empty());
}

TEST(CameraShake, RunsAreReproducible) {
  std::vector<glm::vec3> first;
  for (int run = 0; run < 2; ++run) {
    ShakeScene s;
    s.shakes().shakeOnce(5, 7.5f, 0, 0.75f);
    s.shakes().startShake(0.8f, 2.5f, 0.25f);
    s.engine.runFrames(30);
    if (run == 0) {
      first = s.drawn;
    } else {
      // The positions are compared exactly, so the shake may not depend on the wall clock or on
      // state left over from the first run.
      EXPECT_EQ(s.drawn, first);
    }
  }
}

TEST(CameraShake, ShakesFreezeAtTimeScaleZeroAndEndWithTheScene) {
  ShakeScene s;
  auto shake = s.shakes().shakeOnce(5, 7.5f, 0, 0.75f);
  s.engine.runFrames(5);
  const float fade = shake->fade();
  s.engine.setTimeScale(0);
  s.engine.runFrames(100);
  // The fade follows scaled time: a hundred frames at scale zero leave it exactly where it was.
  EXPECT_EQ(shake->fade(), fade);
  s.engine.setTimeScale(1);

  s.engine.registerScene(1, [](Engine&) {});
  s.engine.loadSceneNow(1);
  EXPECT_TRUE(s.shakes().shakeInstances().empty());
}

TEST(CameraShake, AnotherComponentMovingTheCameraIsNotUndone) {
  ShakeScene s;
  s.shakes().startShake(2, 3, 0);
  s.engine.runFrame();
  // A position set between frames becomes the new rest pose; the shaker must not put back the one
  // it saw earlier.
  s.camera.transform().setLocalPosition({1, 1, 1});
  s.engine.runFrame();
  EXPECT_EQ(s.camera.transform().localPosition(), glm::vec3(1, 1, 1));
  // Switching the shaker off must not restore an older position either.
  s.camera.getComponent<CameraShaker>()->setEnabled(false);
  EXPECT_EQ(s.camera.transform().localPosition(), glm::vec3(1, 1, 1));
}
