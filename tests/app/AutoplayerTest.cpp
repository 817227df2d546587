// Races played by the autoplayer in this process, frame by frame as the headless runner plays them,
// so that a test can watch the racer all the way and not only read the race's report.
#include "app/Autoplayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/flow/GameManager.h"
#include "game/race/Player.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr uint64_t kSeed = 11;
constexpr int kFrameCap = 60 * 120;

class AutoplayerTest : public ::testing::Test {
 protected:
  AutoplayerTest() {
    store.open(folder.path());
    engine::Prefs::use(&store);
  }
  ~AutoplayerTest() override { engine::Prefs::use(nullptr); }

  // Plays the race of a level of the first sequence with the terms accepted, calling watch after
  // every frame in which the racer runs, until the race is decided.
  void PlayRace(int level, const std::string& policyText,
                const std::function<void(const Player&)>& watch) {
    engine::Prefs::setInt("LevelManager", level - 1);
    engine::Prefs::setInt("LevelCounter", level);
    engine::Prefs::setInt("AcceptTOS", 1);
    std::string error;
    const std::optional<AutoplayPolicy> policy = AutoplayPolicy::Parse(policyText, error);
    ASSERT_TRUE(policy) << error;
    engine::Engine engine(std::make_unique<engine::ManualClock>(), kSeed);
    scenes::registerGameScenes(engine);
    Autoplayer autoplayer(engine, *policy, kSeed);
    engine.loadSceneNow(scenes::kBootScene);
    for (int frame = 0; frame < kFrameCap; ++frame) {
      autoplayer.BeforeFrame();
      engine.runFrame();
      const engine::Ref<GameManager> flow = GameManager::Instance();
      const engine::Ref<Player> player = Player::Instance();
      if (!flow || !player || !flow->isGameStart) continue;
      if (flow->isLevelComplete || player->isRaceComplete || player->isDead || player->isDrown ||
          player->isFall)
        return;
      watch(*player);
    }
    FAIL() << "the race of level " << level << " was not decided";
  }

  TempFolder folder;
  engine::PrefsStore store;
};

// Levels 29 and 30 leave water for land creatures. Perfect play taps a creature that cannot swim
// only as the racer's back is about to leave the water, so the drowning timer never runs longer
// than the frame or two that lead takes. The squirrel is the exception: a bridge stops any other
// creature that steps on it, so the squirrel is tapped before the bridge, in water or not.
TEST_F(AutoplayerTest, PerfectPlayShowsACreatureThatCannotSwimOnWaterForAFrameOrTwoAtMost) {
  constexpr int kMostFrames = 3;
  for (const int level : {29, 30}) {
    SCOPED_TRACE("level " + std::to_string(level));
    int run = 0, longest = 0;
    PlayRace(level, "perfect", [&](const Player& player) {
      const bool landCreatureOnWater =
          player.startWaterTime &&
          player.activeCreatureIndex != static_cast<int>(Animals::Squirrel);
      run = landCreatureOnWater ? run + 1 : 0;
      longest = std::max(longest, run);
    });
    EXPECT_LE(longest, kMostFrames);
  }
}

// Level 3 puts a branch across the lane. A player who always picks wrong stands at it; the
// autoplayer taps the elephant once the racer has gone nowhere (half a metre, as a climb counts
// too) for three seconds: not before, as a person would first wait for it, and not much after.
TEST_F(AutoplayerTest, ARacerStuckForThreeSecondsIsGotGoing) {
  constexpr float kNowhere = 0.5f;
  double standing = 0, longest = 0;
  float at = -1e9f;
  PlayRace(3, "random:1", [&](const Player& player) {
    const float progress = player.transform().position().z + player.transform().position().y;
    if (std::abs(progress - at) > kNowhere) {
      at = progress;
      standing = 0;
    } else {
      standing += 1.0 / 60;
    }
    longest = std::max(longest, standing);
  });
  EXPECT_GE(longest, 3.0);
  EXPECT_LE(longest, 3.5);
}

}  // namespace
