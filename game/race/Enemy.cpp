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

void Enemy::AddUpgradeSpeeds() {
  const std::vector<int> first =
      StoredSettings::GetIntArray("Enemy1AnimalSkinLevel", 0, kStoredDefaultLength);
  const std::vector<int> second =
      StoredSettings::GetIntArray("Enemy2AnimalSkinLevel", 0, kStoredDefaultLength);
  const std::vector<int>* levels = enemyIndex == 1 ? &first : enemyIndex == 2 ? &second : nullptr;
  if (!levels) return;
  for (int i = 0; i < RacerTuning::kUpgradedCreatures; ++i) {
    if (i >= static_cast<int>(levels->size()) || i >= static_cast<int>(_Creatures.size())) break;
    int level = (*levels)[i];
    if (level < 0 || level > UpgradeManager::kMaxLevel) {
      engine::Log::warning("Opponent " + std::to_string(enemyIndex) + ": stored upgrade level " +
                           std::to_string(level) + " of " + _Creatures[i].name +
                           " is out of range; read as " +
                           std::to_string(std::clamp(level, 0, UpgradeManager::kMaxLevel)));
      level = std::clamp(level, 0, UpgradeManager::kMaxLevel);
    }
    const int bonus = level / 2;
    _Creatures[i].defaultSpeed += static_cast<float>(bonus);
    _Creatures[i].decreaseSpeed += static_cast<float>(bonus);
  }
}

void Enemy::update() {
  if (currentAnimal == Animals::Snake && isEnemySnakeOnPath && snakeAirPath)
    if (engine::GameObject* snake = Model(Animals::Snake))
      snake->transform().rotateAround(snakeAirPath->transform().position(), {0, 0, -1},
                                      kCoilDegreesPerFrame);
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (flow && flow->isGameStart && !isRaceComplete && _Animator) _Animator->setBool("Idle", false);
}

void Enemy::Move() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow || !flow->isGameStart || isRaceComplete || !rb) return;
  if (!isRun) {
    isRun = true;
    if (_Animator) _Animator->setBool("Idle", false);
  }

  const float dt = engine::Time::fixedDeltaTime;
  glm::vec3 delta(0, 0, speed * dt);
  if (isClimbing) delta.y += speed * dt;
  bool holdHeight = false;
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
  glm::vec3 target = rb->position() + delta;
  target.y = snakeHeight;
  rb->movePosition(target);
}

void Enemy::PlanOrdinary(const std::string& creature) {
  startRoutine(OnTransformAnimal(creature, kOrdinaryFrom * transformTime,
                                 kOrdinaryTo * transformTime, nullptr, "abc"));
}

void Enemy::PlanTurtle() {
  startRoutine(OnTransformAnimal("Turtle", kOrdinaryFrom * transformTime, kTurtleTo * transformTime,
                                 nullptr, "abc"));
}

void Enemy::PlanAir(const std::string& creature) {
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
  co_await engine::WaitForSeconds{engine().random().range(From, To)};
  if (rb) rb->setConstraints(C::FreezeRotation | C::FreezePositionX);
  OnChangeCreatrue(TransformName);
  if (isTurtle) AnimateTurtle(true);
  isWaterTrigger = false;

  if (operation == "destroyBranch") {
    if (other) OnDestroyBranch(other->transform());
    isCollidedBranch = false;
    co_await engine::WaitForSeconds{engine().random().range(From, To)};
    OnChangeCreatrue("Leopard");
  } else if (operation == "Climbing") {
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
