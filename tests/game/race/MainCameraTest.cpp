#include "game/race/MainCamera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/race/hazards/LevelFinishManager.h"
#include "tests/game/race/RivalsScene.h"

namespace {

class MainCameraTest : public RivalsScene {
 protected:
  void SetUp() override { Load(); }
  MainCamera& Rig() { return *MainCamera::Instance(); }
};

struct SmoothCase {
  float smoothSpeed;
  float follow;  // the share of the player's sideways position the rig takes
};

TEST_F(MainCameraTest, TheRigFollowsHeightAndDistanceExactlyAndTheSideOnlyInPart) {
  Rig().offset = {1, 7, -11};
  for (const SmoothCase& c : {SmoothCase{0, 1}, SmoothCase{0.25f, 0.75f}, SmoothCase{1, 0},
                              SmoothCase{-0.5f, 1}, SmoothCase{2, 0}}) {
    SCOPED_TRACE(c.smoothSpeed);
    Rig().smoothSpeed = c.smoothSpeed;
    ThePlayer().transform().setPosition({3, 2, 40});
    engine.runFrame();
    const glm::vec3 racer = ThePlayer().transform().position();
    const glm::vec3 at = Rig().transform().position();
    EXPECT_NEAR(at.x, 1 + racer.x * c.follow, 1e-4);
    EXPECT_NEAR(at.y, racer.y + 7, 1e-4);
    EXPECT_NEAR(at.z, racer.z - 11, 1e-4);
  }
}

TEST_F(MainCameraTest, TheRigHoldsWhileThePlayerFallsAndSwingsRoundAtTheFinish) {
  const glm::vec3 before = Rig().transform().position();
  ThePlayer().isFall = true;
  ThePlayer().transform().setPosition({-2.5f, -4, 30});
  engine.runFrame();
  EXPECT_EQ(Rig().transform().position(), before);
  ThePlayer().isFall = false;

  Game().isLevelComplete = true;
  Rig().OnAnimateCamera();
  RunSeconds(1.1);
  const glm::vec3 finish = LevelFinishManager::Instance()->transform().position();
  const glm::vec3 at = Rig().transform().position();
  EXPECT_NEAR(glm::distance(at, finish + glm::vec3(1.834f, 3.703f, 12.5f)), 0, 1e-3);
  EXPECT_NEAR(Rig().transform().eulerAngles().y, 180, 1e-2);
  EXPECT_NEAR(Rig().transform().eulerAngles().x, 0, 1e-2);
}

// Over a gap the rig keeps to the height of the track's edge while the racer drops into the pit
// (before it lands and counts as fallen), backing off as it drops; it follows a flier up, and
// follows as ever once the racer runs on anything else. It keeps the racer in sight throughout.
TEST_F(MainCameraTest, OverAGapTheRigStaysAtTheTrackEdgeAndFollowsOnlyUpwards) {
  Rig().offset = {0, 9, -13};
  Rig().smoothSpeed = 0;
  // The body moves under physics within a frame: heights are read back after it.
  const auto racer = [&] { return ThePlayer().transform().position(); };
  ThePlayer().transform().setPosition({-2.5f, 2, 30});
  engine.runFrame();
  const float edge = racer().y;
  ThePlayer().currentSurface = SurfaceType::air;
  for (const float height : {1.0f, -2.0f, -4.5f}) {
    ThePlayer().transform().setPosition({-2.5f, height, 33});
    engine.runFrame();
    EXPECT_NEAR(Rig().transform().position().y, edge + 9, 1e-4) << height;
    const float drop = std::max(0.0f, edge - racer().y);
    EXPECT_NEAR(Rig().transform().position().z, racer().z - 13 - 0.8f * drop, 1e-4)
        << "backs off as the racer drops";
  }
  ThePlayer().transform().setPosition({-2.5f, 5, 36});
  engine.runFrame();
  EXPECT_NEAR(Rig().transform().position().y, racer().y + 9, 1e-4) << "a bird climbing";
  ThePlayer().currentSurface = SurfaceType::ground;
  ThePlayer().transform().setPosition({-2.5f, 0, 40});
  engine.runFrame();
  EXPECT_NEAR(Rig().transform().position().y, racer().y + 9, 1e-4);

  auto* camera = Rig().transform().child(0).gameObject().getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->subject(), &ThePlayer().gameObject());
}

TEST_F(MainCameraTest, ABonusCourseIsFramedFromHighBehindWithTheRigTilted) {
  engine::LogCapture log;
  Store(StoredKeys::LevelManager, 8);
  Store(StoredKeys::LevelCounter, 9);
  StoredSettings::SetBool(StoredKeys::IsBonusLevel, true);
  Load();
  ASSERT_TRUE(Game().isBonusLevel);
  EXPECT_FALSE(log.contains("No chase camera"));
  EXPECT_EQ(Rig().offset, glm::vec3(0, 9, -14));
  const glm::vec3 tilt = Rig().transform().localEulerAngles();
  EXPECT_NEAR(tilt.x, 20, 1e-3);
  EXPECT_NEAR(tilt.y, 0, 1e-3);
  EXPECT_NEAR(tilt.z, 0, 1e-3);

  Rig().smoothSpeed = 0;
  engine.runFrame();
  const glm::vec3 racer = ThePlayer().transform().position();
  EXPECT_NEAR(glm::distance(Rig().transform().position(), racer + glm::vec3(0, 9, -14)), 0, 1e-4);
}

}  // namespace
