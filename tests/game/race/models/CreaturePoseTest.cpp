#include "game/race/models/CreaturePose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/race/models/CreatureModels.h"
#include "game/race/models/HunterModel.h"

namespace {

uint64_t LatestMove(const engine::Transform& t) {
  uint64_t latest = t.stamp();
  for (const engine::Transform* child : t.children()) latest = std::max(latest, LatestMove(*child));
  return latest;
}

// Whether anything in the model moved over a second of frames.
bool MovesOverASecond(engine::Engine& engine, const engine::GameObject& model) {
  const uint64_t before = LatestMove(model.transform());
  engine.runFrames(60);
  return LatestMove(model.transform()) > before;
}

// A creature's pose is only ever seen: headless it is left alone, drawn it follows the animation.
TEST(CreaturePoseTest, CreatureIsPosedOnlyWhileFramesAreDrawn) {
  engine::Engine engine;
  engine::GameObject& holder = engine.createObject("Creatures");
  engine::GameObject& model = models::BuildCreatureModel(Animals::Leopard, holder, {}, {});
  model.setActive(true);
  engine.runFrame();

  EXPECT_FALSE(MovesOverASecond(engine, model));
  engine.setDrawHook([] {});
  EXPECT_TRUE(MovesOverASecond(engine, model));
}

// A hunter's pose swings the weapon it throws or strikes with: it goes on with nothing drawn.
TEST(CreaturePoseTest, HunterIsPosedWithNothingDrawn) {
  engine::Engine engine;
  engine::GameObject& hunter = engine.createObject("Hunter");
  models::BuildHunterModel(hunter, models::HunterKind::sword);
  ASSERT_TRUE(hunter.getComponent<CreaturePose>());
  engine.runFrame();

  EXPECT_TRUE(MovesOverASecond(engine, hunter));
}

// A hunter that has settled into its stance leaves its body untouched, so its rig's parts are not
// taken for moved; a new state moves the body again.
TEST(CreaturePoseTest, ASettledHunterLeavesItsBodyUntilTheStateChanges) {
  engine::Engine engine;
  engine::GameObject& hunter = engine.createObject("Hunter");
  models::BuildHunterModel(hunter, models::HunterKind::javelin);
  engine::GameObject* hips = models::HunterHips(hunter);
  ASSERT_TRUE(hips);
  engine::Transform* spine = hips->transform().find("Spine");
  ASSERT_TRUE(spine);
  engine.runFrames(300);  // the blend into standing has settled to the last bit

  const uint64_t settled = spine->stamp();
  const glm::quat standing = spine->localRotation();
  engine.runFrames(60);
  EXPECT_EQ(spine->stamp(), settled);

  hunter.getComponent<engine::Animator>()->setBool("Hunting", true);
  engine.runFrames(30);
  EXPECT_GT(spine->stamp(), settled);
  EXPECT_LT(std::abs(glm::dot(spine->localRotation(), standing)), 1 - 1e-6f);
}

}  // namespace
