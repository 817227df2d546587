/*
 * Moves an opponent along the track and carries out the delayed creature changes that its track
 * contacts ask for. The Plan methods differ only in creature, wait range and operation; each
 * starts OnTransformAnimal, which takes a number from latestPlan_, waits, and acts only if that
 * number is still the newest. Move reads the body's gravity setting, currentAnimal and isClimbing
 * to decide how much height a step adds.
 */
#include "game/race/Enemy.h"

#include <algorithm>
#include <vector>

#include "engine/tween/Tweens.h"
#include "game/core/StoredSettings.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/CreatureMotion.h"
#include "game/race/RacerTuning.h"

namespace {

using namespace creature_motion;

constexpr float kOrdinaryFrom = 0.75f;
constexpr float kOrdinaryTo = 2;
constexpr float kTurtleTo = 1.5f;
constexpr float kBirdLift = 1.0f / 6;
constexpr float kSpiderLift = 1.0f / 10;
constexpr int kStoredDefaultLength = 8;

const char* SkinLevelKey(int enemyIndex) {
  return enemyIndex == 1 ? "Enemy1AnimalSkinLevel" : "Enemy2AnimalSkinLevel";
}

}  // namespace

void Enemy::start() {
  transformTime = 1;
  if (_Animator) _Animator->setBool("Idle", true);
  if ((enemyIndex == 1 || enemyIndex == 2) && _UpgradeManager)
    _UpgradeManager->GetAnimalUpgrade(SkinLevelKey(enemyIndex));
  AddUpgradeSpeeds();
  if (trunkMaterial) trunkMaterial->setColor(kTrunkOpaque);
}

// Adds to the stored speeds in place, so a second call would add the bonus again. Two levels are
// worth one unit of speed: level 5 gives 5 / 2 = 2 on both speeds, and level 1 gives nothing.
void Enemy::AddUpgradeSpeeds() {
  if (enemyIndex != 1 && enemyIndex != 2) return;
  const std::vector<int> levels = StoredSettings::GetIntArrayInRange(
      SkinLevelKey(enemyIndex), 0, kStoredDefaultLength, 0, UpgradeManager::kMaxLevel);
  for (int i = 0; i < RacerTuning::kUpgradedCreatures; ++i) {
    // Either list may be shorter than the number of upgraded creatures, so the loop ends with the
    // shorter one.
    if (i >= static_cast<int>(levels.size()) || i >= static_cast<int>(_Creatures.size())) break;
    const int bonus = levels[i] / 2;
    _Creatures[i].defaultSpeed += static_cast<float>(bonus);
    _Creatures[i].decreaseSpeed += static_cast<float>(bonus);
  }
}

void Enemy::update() {
  if (currentAnimal == Animals::Snake && isEnemySnakeOnPath && snakeAirPath)
    if (engine::GameObject* snake = Model(Animals::Snake))
      snake->transform().rotateAround(snakeAirPath->transform().position(), {0, 0, -1},
                                      kCoilDegreesPerFrame);
  const GameManager* flow = GameManager::Current();
  if (flow && flow->isGameStart && !isRaceComplete && _Animator) _Animator->setBool("Idle", false);
}

void Enemy::Move() {
  const GameManager* flow = GameManager::Current();
  if (!flow || !flow->isGameStart || isRaceComplete || !rb) return;
  if (!isRun) {
    isRun = true;
    if (_Animator) _Animator->setBool("Idle", false);
  }

  const float dt = engine::Time::fixedDeltaTime;
  glm::vec3 delta(0, 0, speed * dt);
  // A climb gains as much height as distance: speed 4 with a step of 0.02 gives 0.08 on both axes.
  if (isClimbing) delta.y += speed * dt;
  bool holdHeight = false;
  // On air the surface rules switch gravity off for the bird, spider and snake, so their height
  // has to come from here. At speed 6 the bird gains 1 unit a second and the spider 0.6.
  if (!rb->useGravity()) {
    switch (currentAnimal) {
      case Animals::Bird:
        delta.y += speed * kBirdLift * dt;
        break;
      case Animals::Spider:
        delta.y += speed * kSpiderLift * dt;
        break;
      case Animals::Snake:
        holdHeight = true;
        if (engine::GameObject* snake = Model(Animals::Snake))
          snake->transform().setLocalScale(glm::vec3(kCoilScale));
        break;
      default:
        break;
    }
  }
  if (!holdHeight) {
    rb->move(delta);
    return;
  }
  // The snake's height is set outright rather than added to, so it crosses level at the
  // snakeHeight chosen when it entered the air trigger.
  glm::vec3 target = rb->position() + delta;
  target.y = snakeHeight;
  rb->movePosition(target);
}

void Enemy::PlanOrdinary(const std::string& creature) {
  // With transformTime at 1 the wait is 0.75 to 2 seconds. "abc" matches no operation, so the plan
  // ends with the change of creature.
  startRoutine(OnTransformAnimal(creature, kOrdinaryFrom * transformTime,
                                 kOrdinaryTo * transformTime, nullptr, "abc"));
}

void Enemy::PlanTurtle() {
  startRoutine(OnTransformAnimal("Turtle", kOrdinaryFrom * transformTime, kTurtleTo * transformTime,
                                 nullptr, "abc"));
}

void Enemy::PlanAir(const std::string& creature) {
  // The empty range removes the random wait, yet the change still takes a plan number and so
  // supersedes one that is waiting.
  startRoutine(OnTransformAnimal(creature, 0, 0, nullptr, "air"));
}

void Enemy::PlanBranch(engine::GameObject& branch) {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  startRoutine(OnTransformAnimal(flow ? flow->giantAnimal : "Elephant",
                                 kOrdinaryFrom * transformTime, kOrdinaryTo * transformTime,
                                 engine::Ref<engine::GameObject>(branch), "destroyBranch"));
}

void Enemy::PlanClimb() {
  startRoutine(OnTransformAnimal("Monkey", kOrdinaryFrom * transformTime,
                                 kOrdinaryTo * transformTime, nullptr, "Climbing"));
}

engine::Routine Enemy::OnTransformAnimal(std::string TransformName, float From, float To,
                                         engine::Ref<engine::GameObject> other,
                                         std::string operation) {
  using C = engine::RigidbodyConstraints;
  const int plan = ++latestPlan_;
  co_await engine::WaitForSeconds{engine().random().range(From, To)};
  // A stale plan leaves before touching isWaterTrigger, which still belongs to the newer plan.
  if (plan != latestPlan_) co_return;
  // Releases the height that EnterAir froze for the snake; rotation and sideways position stay
  // locked.
  if (rb) rb->setConstraints(C::FreezeRotation | C::FreezePositionX);
  OnChangeCreatrue(TransformName);
  if (isTurtle) AnimateTurtle(true);
  isWaterTrigger = false;

  if (operation == "destroyBranch") {
    // The branch may be gone once the wait is over, so the reference is tested first.
    if (other) OnDestroyBranch(other->transform());
    isCollidedBranch = false;
    // The same range is drawn a second time, so with transformTime at 1 the leopard returns 1.5 to
    // 4 seconds after the branch was hit.
    co_await engine::WaitForSeconds{engine().random().range(From, To)};
    // A segment met meanwhile (a gap right after the branch) has its own creature by now.
    if (plan == latestPlan_) OnChangeCreatrue("Leopard");
  } else if (operation == "Climbing") {
    // Without gravity the height comes from Move's climbing term alone, until TopOfWall undoes
    // these settings.
    if (rb) rb->setUseGravity(false);
    isClimbing = true;
    if (monkeyAnimator) monkeyAnimator->setBool("Climbing", true);
    if (engine::GameObject* monkey = Model(Animals::Monkey))
      monkey->transform().setEulerAngles({-90, 0, 0});
  }
}

bool Enemy::Offers(Animals animal) const {
  return hud::LevelOffers(animal);
}
