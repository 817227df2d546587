/*
 * Turns the opponent's track contacts into a current surface and a planned creature. Most segments
 * are handled when their trigger is left: the surface changes at once, while the creature follows
 * through a Plan method after its wait. isWaterTrigger is shared by these segments and stays set
 * while a plan waits, so further contacts do not start another. Air skips that gate and plans
 * immediately. Entering a trigger handles the trunk, the top of a wall and the snake's height, and
 * collisions handle branches and the foot of a wall.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/race/CreatureMotion.h"
#include "game/race/Enemy.h"
#include "game/race/hazards/LevelFinishManager.h"

namespace {

using namespace creature_motion;

constexpr float kModelMoveTime = 1;
constexpr float kSnakeDropDelay = 0.3f;
constexpr float kSnakeMoveTime = 0.75f;
const glm::vec3 kCoilPosition(0, -0.18f, 0.84f);

void SetCapsule(engine::GameObject& model, bool enabled) {
  if (auto* capsule = model.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(enabled);
}

}  // namespace

void Enemy::onTriggerExit(engine::Collider& other) {
  const std::string& tag = other.tag();
  if (tag == "Desert") {
    currentSurface = SurfaceType::desert;
    // The surface is updated even when a plan is already waiting; only the planning is held back
    // by the flag.
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      PlanOrdinary("Camel");
    }
  } else if (tag == "Mud") {
    currentSurface = SurfaceType::mud;
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      PlanOrdinary("Pig");
      if (mudParticles) mudParticles->play();
    }
  } else if (tag == "Ice") {
    currentSurface = SurfaceType::ice;
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      PlanOrdinary("Penguin");
    }
  } else if (tag == "Tree") {
    currentSurface = SurfaceType::tree;
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      PlanOrdinary("Gorilla");
      // The gorilla's model is raised and posed during the wait, ahead of the change itself.
      if (engine::GameObject* gorilla = Model(Animals::Gorilla))
        engine::tween::moveLocalY(*gorilla, kGorillaSwingHeight, kGorillaMoveTime);
      SetAnimalBool(Animals::Gorilla, "Swing", true);
    }
  } else if (tag == "Turtle") {
    currentSurface = SurfaceType::turtle;
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      isTurtle = true;
      PlanTurtle();
    }
  } else if (tag == "Water") {
    currentSurface = SurfaceType::water;
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      // A level that offers the duck gets it on water, with the ducklings started at once;
      // otherwise the shark is planned.
      if (Offers(Animals::Duck)) {
        PlanOrdinary("Duck");
        startRoutine(AnimateDucks(true));
      } else {
        PlanOrdinary("Shark");
      }
    }
  } else if (tag == "Air") {
    EnterAir(other);
  } else if (tag == "Respawn") {
    respawn = other.gameObject();
  } else if (tag == "Ground") {
    EnterGround();
  } else if (tag == "FinishLine") {
    CrossFinishLine();
  }
  // Runs after the branches so that the rules see the new currentSurface. Until the planned
  // creature arrives, the active one takes that surface's pace: a leopard leaving the water
  // trigger drops to decreaseSpeed.
  if (tag != "Hunter") OnChangeSurface(false);
}

void Enemy::EnterAir(engine::Collider& trigger) {
  using C = engine::RigidbodyConstraints;
  currentSurface = SurfaceType::air;
  if (Offers(Animals::Snake)) {
    // Height is frozen so the snake does not fall before its change; OnTransformAnimal lifts this
    // freeze when the plan is carried out.
    if (rb) rb->setConstraints(C::FreezeRotation | C::FreezePositionX | C::FreezePositionY);
    PlanAir("Snake");
    const engine::Transform& poles = trigger.transform();
    if (poles.childCount() == 0) return;
    // Child 0 is not used here: opponent 1 takes child 1 and opponent 2 takes child 2. With two
    // children the first opponent coils, while the second logs the warning and still becomes a
    // snake, since its plan is already made.
    if (poles.childCount() <= enemyIndex) {
      engine::Log::warning("Opponent " + std::to_string(enemyIndex) + ": the air trigger " +
                           trigger.gameObject().name() +
                           " has no pole for it; it crosses uncoiled");
      return;
    }
    if (engine::GameObject* snake = Model(Animals::Snake)) {
      SetCapsule(*snake, false);
      snake->transform().setLocalEulerAngles({0, 0, 0});
      // Tweens are cancelled before the position is set, because one still running would move the
      // model off the pole again.
      engine::tween::cancelAll(*snake);
      snake->transform().setLocalPosition(kCoilPosition);
    }
    // The pole and the flag together let update turn the snake around it; EnterGround clears the
    // flag.
    snakeAirPath = &poles.child(enemyIndex).gameObject();
    isEnemySnakeOnPath = true;
  } else if (Offers(Animals::Spider)) {
    PlanAir("Spider");
    if (engine::GameObject* spider = Model(Animals::Spider)) {
      engine::tween::moveLocalY(*spider, kSpiderClimbHeight, kModelMoveTime);
      engine::tween::rotateLocalZ(*spider, kSpiderClimbAngle, kModelMoveTime);
    }
  } else {
    PlanAir("Bird");
  }
}

void Enemy::EnterGround() {
  currentSurface = SurfaceType::ground;
  if (!isWaterTrigger) {
    isWaterTrigger = true;
    PlanOrdinary("Leopard");
    startRoutine(AnimateDucks(false));
    if (mudParticles && mudParticles->isPlaying()) mudParticles->stop();
  }
  // The models are put back whichever creature is active, so each is in its ground pose when it is
  // next shown.
  if (engine::GameObject* spider = Model(Animals::Spider)) {
    engine::tween::moveLocalY(*spider, kSpiderGroundHeight, kModelMoveTime);
    engine::tween::rotateLocalZ(*spider, 0, kModelMoveTime);
  }
  if (snakeAirPath) {
    if (engine::GameObject* snake = Model(Animals::Snake)) {
      SetCapsule(*snake, true);
      SlitherSnake(*snake);
      // With the delay the snake reaches height 0 after 0.3 + 0.75 = 1.05 seconds.
      engine::tween::moveLocalY(*snake, 0, kSnakeMoveTime).setDelay(kSnakeDropDelay);
    }
    isEnemySnakeOnPath = false;
    // This plan ignores isWaterTrigger and supersedes the one made above or any other still
    // waiting.
    PlanOrdinary("Leopard");
  }
  if (engine::GameObject* penguin = Model(Animals::Penguin)) {
    SetAnimalBool(Animals::Penguin, "Running", true);
    engine::tween::cancelAll(*penguin);
  }
  if (penguinIceEffect) penguinIceEffect->stop();
  if (engine::GameObject* gorilla = Model(Animals::Gorilla))
    engine::tween::moveLocalY(*gorilla, kGorillaWalkHeight, kGorillaMoveTime);
  SetAnimalBool(Animals::Gorilla, "Swing", false);
}

void Enemy::CrossFinishLine() {
  // Leaving the finish trigger again must not count this opponent twice in positionCounter. The
  // flag set next also stops Move.
  if (isRaceComplete) return;
  isRaceComplete = true;
  if (const engine::Ref<LevelFinishManager> finish = LevelFinishManager::Instance())
    ++finish->positionCounter;
  if (currentAnimal != Animals::Leopard) OnChangeCreatrue("Leopard");
  if (_Animator) _Animator->setBool("Idle", true);
}

void Enemy::onTriggerEnter(engine::Collider& other) {
  Character::onTriggerEnter(other);
  if (other.compareTag("Trunk")) {
    // The trunk is planned on entry rather than on exit, so the squirrel and the see-through
    // colour come while the racer is going in.
    if (!isWaterTrigger) {
      isWaterTrigger = true;
      PlanOrdinary("Squirrel");
      if (trunkMaterial) trunkMaterial->setColor(kTrunkSeeThrough);
    }
    currentSurface = SurfaceType::trunk;
  } else if (other.compareTag("Climb")) {
    if (!isCollisionExit) TopOfWall();
  } else if (other.compareTag("Air")) {
    // The height is fixed on entry, before leaving the same trigger starts the crossing. A racer
    // at height 6 crosses at 8.715; one at 5 or lower crosses at 0.125.
    snakeHeight = transform().position().y > kHighGround ? kSnakeHighHeight : kSnakeLowHeight;
  }
}

// Ends the climb at once, while the leopard comes only after the plan's wait. isCollisionExit
// keeps a later contact with the trigger from repeating this.
void Enemy::TopOfWall() {
  PlanOrdinary("Leopard");
  isClimbing = false;
  isCollisionExit = true;
  if (rb) rb->setUseGravity(true);
  if (monkeyAnimator) monkeyAnimator->setBool("Climbing", false);
  if (engine::GameObject* monkey = Model(Animals::Monkey))
    monkey->transform().setEulerAngles({0, 0, 0});
}

void Enemy::onCollisionEnter(const engine::Collision& collision) {
  Character::onCollisionEnter(collision);
  if (collision.compareTag("Branch")) {
    // Repeated contacts with the branch would each restart the wait; the plan clears the flag once
    // it has broken the branch.
    if (!isCollidedBranch) {
      isCollidedBranch = true;
      PlanBranch(collision.gameObject());
    }
  } else if (collision.compareTag("Climb")) {
    // isClimbing turns true only when the plan's wait is over, so isReadyToClimb covers the time
    // before that and stops a second contact from superseding the climb.
    if (!isClimbing && !isReadyToClimb) {
      PlanClimb();
      isReadyToClimb = true;
    }
  }
}
