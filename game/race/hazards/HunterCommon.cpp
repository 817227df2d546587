/*
 * Resolves which racer a hunter goes for, and holds and frees the body of a racer that knocks one
 * over. HoldRacer() and ReleaseRacer() belong together: the first acts at once, and the second has
 * to be started as a routine afterwards or the body stays heavy and frozen.
 */
#include "game/race/hazards/HunterCommon.h"

#include "game/flow/GameManager.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/Character.h"
#include "game/race/Player.h"

namespace hunters {

namespace {

constexpr float kHeldMass = 10;
constexpr float kReleaseStep = 0.5f;

Character* RacerBehind(const engine::Ref<UpgradeManager>& upgrades) {
  return upgrades ? upgrades->gameObject().getComponent<Character>() : nullptr;
}

}  // namespace

engine::Ref<Character> ChooseTarget(int hunting) {
  if (hunting == 0) return engine::Ref<Character>(Player::Instance());
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (!flow) return nullptr;
  // Every value other than 0 and 1 ends up with the second opponent.
  return hunting == 1 ? RacerBehind(flow->_Enemy1UpgradeManager)
                      : RacerBehind(flow->_Enemy2UpgradeManager);
}

Character* RacerOf(engine::Collider& other) {
  if (!other.compareTag("Player") && !other.compareTag("Enemy")) return nullptr;
  return other.gameObject().getComponentInParent<Character>();
}

void HoldRacer(engine::Rigidbody& body) {
  using C = engine::RigidbodyConstraints;
  body.setConstraints(C::FreezePositionX | C::FreezePositionY | C::FreezeRotation);
  body.setMass(kHeldMass);
}

engine::Routine ReleaseRacer(engine::Ref<engine::Rigidbody> body) {
  using C = engine::RigidbodyConstraints;
  co_await engine::WaitForSeconds{kReleaseStep};
  // The reference is tested after each wait, since the body may have gone in the meantime.
  if (body) body->setConstraints(C::FreezePositionX | C::FreezeRotation);
  co_await engine::WaitForSeconds{kReleaseStep};
  if (body) body->setMass(1);
}

}  // namespace hunters
