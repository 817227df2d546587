/*
 * Checks the seeded random integer helper and the object brush, both of which need a live engine.
 * The integer draws come from the engine's seeded generator, so equal seeds must give equal
 * sequences.
 */
#include "game/core/Helper.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/ObjectBrush.h"

namespace {

// Each call builds its own engine, so the sequence starts afresh from the seed. RandomInt takes no
// generator, so the engine must stay alive while the numbers are drawn.
std::vector<int> Draws(uint64_t seed, int count) {
  engine::Engine engine(nullptr, seed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(KALDOR::Helper::RandomInt(3, 7));
  return draws;
}

}  // namespace

TEST(Helper, RandomIntCoversMinToMaxLessOneAndRepeatsWithTheSeed) {
  const std::vector<int> draws = Draws(21, 200);
  EXPECT_EQ(std::set<int>(draws.begin(), draws.end()), (std::set<int>{3, 4, 5, 6}));
  EXPECT_EQ(Draws(21, 200), draws);
  EXPECT_NE(Draws(22, 200), draws);

  engine::Engine engine;
  EXPECT_EQ(KALDOR::Helper::RandomInt(5, 5), 5) << "an empty range gives its min";
}

TEST(ObjectBrush, StartsWithItsSettingsAndPicksEveryTemplate) {
  engine::Engine engine(nullptr, 5);
  auto& brush = engine.createObject("Brush").addComponent<KALDOR::ObjectBrush>();
  EXPECT_EQ(brush.scale, glm::vec3(1));
  EXPECT_EQ(brush.color, engine::Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(brush.brushSize, 0.1f);
  EXPECT_EQ(brush.RandomObject(), nullptr) << "nothing to paint with";

  for (const char* name : {"Rock", "Bush", "Tree"})
    brush.objects.emplace_back(
        name, [](engine::Engine& e) -> engine::GameObject& { return e.createObject("painted"); });
  // A hundred picks among three names, with the engine's seed fixed at 5, so the outcome repeats
  // from run to run.
  std::set<std::string> picked;
  for (int i = 0; i < 100; ++i) picked.insert(brush.RandomObject()->name());
  EXPECT_EQ(picked, (std::set<std::string>{"Rock", "Bush", "Tree"}));
}
