// The decorative snake coiled around a pole.
#include "game/race/Snake.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SnakeTest, TurnsAboutItsPoleBySpeedDegreesEveryFrame) {
  engine::Engine engine;
  engine.beginBuild();
  engine::GameObject& pole = engine.createObject("Pole");
  pole.transform().setPosition({1, 0, 0});
  engine::GameObject& body = engine.createObject("Snake");
  body.transform().setPosition({2, 0, 0});
  Snake& snake = body.addComponent<Snake>();
  snake.speed = 10;
  snake.cylinder = pole;
  engine.endBuild();

  engine.runFrames(9);
  const glm::vec3 p = body.transform().position();
  const float angle = glm::radians(90.0f);
  // Nine frames of 10 degrees about (0, 0, -1): a quarter turn, clockwise seen from the front.
  EXPECT_NEAR(p.x, 1 + std::cos(angle), 1e-4f);
  EXPECT_NEAR(p.y, -std::sin(angle), 1e-4f);
  EXPECT_NEAR(p.z, 0, 1e-4f);
}

}  // namespace
