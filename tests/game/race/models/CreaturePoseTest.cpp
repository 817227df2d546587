#include "game/race/models/CreaturePose.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
