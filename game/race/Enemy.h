// A computer opponent: it reacts to each segment it enters by planning the creature that suits
// it and turning into it after a random delay, which is what makes it beatable. It also reacts to
// branches, climbing walls, trunk bridges and hunters. There are two per race, in the lanes beside
// the player's. Its operations live in Enemy.cpp (start-up, frame, movement, plans, moves) and
// EnemyContacts.cpp (the track contacts).
#pragma once

#include <string>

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
  bool isTurtle = false;    // from the first turtle segment on, every transformation spins
  float transformTime = 1;  // base delay of the transformations, seconds
  int enemyIndex = 1;       // 1 for the first opponent, 2 for the second
  float snakeHeight = 0;

  void Move() override;

  // The delayed transformation: after a random wait in [From, To] seconds, turn into
  // TransformName; operation "destroyBranch" then breaks the branch other and later turns back
  // into the leopard, "Climbing" starts up the wall, anything else does nothing more. A plan made
  // while an earlier one still waits supersedes it: the earlier one does nothing more.
  engine::Routine OnTransformAnimal(std::string TransformName, float From, float To,
                                    engine::Ref<engine::GameObject> other, std::string operation);

  void start() override;
  void update() override;
  void onTriggerExit(engine::Collider& other) override;
  void onTriggerEnter(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;

 private:
  // The plans of the delay table, with t = transformTime.
  void PlanOrdinary(const std::string& creature);
  void PlanTurtle();
  void PlanAir(const std::string& creature);
  void PlanBranch(engine::GameObject& branch);
  void PlanClimb();

  void EnterAir(engine::Collider& trigger);
  void EnterGround();
  void CrossFinishLine();
  void TopOfWall();
  // Whether the level offers this creature (its level data).
  bool Offers(Animals animal) const;
  void AddUpgradeSpeeds();

  int latestPlan_ = 0;  // the number of the newest plan; a waiting plan with another is stale
};
