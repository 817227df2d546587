// A computer opponent: it reacts to each segment it enters by planning the creature that suits
// it and turning into it after a random delay. There are two per race, in the lanes beside the
// player's.
#pragma once

#include "game/race/Character.h"

class Enemy : public Character {
 public:
  bool isRun = false;
  bool isCollidedBranch = false;
  bool isWaterTrigger = false;  // a planned transformation has not been carried out yet
  bool isClimbing = false;
  bool isCollisionExit = false;
  bool isEnemySnakeOnPath = false;
  bool isReadyToClimb = false;
  bool isTurtle = false;
  float transformTime = 1;  // base delay of the transformations, seconds
  int enemyIndex = 1;       // 1 for the first opponent, 2 for the second
  float snakeHeight = 0;

  void Move() override;
};
