/*
 * Swings at its racer from close range and falls only to a turtle. start() caches the target, the
 * mesh and the axe; update() begins a swing once the target is within 2 units, and ResetAttack()
 * clears isHunting half a second later so that update() may begin another. Contact with a turtle
 * sets isDead, turns the hunter into a ragdoll and disables the axe's collider.
 */
#include "game/race/hazards/SwordHunter.h"

#include <array>

#include <glm/geometric.hpp>

#include "game/race/Character.h"
#include "game/race/hazards/ActiveRD.h"
#include "game/race/hazards/HunterCommon.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr float kAttackDistance = 2;
constexpr float kRearmTime = 0.5f;
// Where the axe sits in the rig, child by child.
constexpr std::array<int, 9> kAxePath = {1, 2, 0, 0, 2, 0, 0, 0, 0};

// Follows the child indices down from the hunter's root. A rig with too few children at some step
// gives nullptr, so callers must check the result; reordering the rig's children means changing
// kAxePath too.
engine::BoxCollider* FindAxe(engine::Transform& root) {
  engine::Transform* node = &root;
  for (int index : kAxePath) {
    if (index >= node->childCount()) return nullptr;
    node = &node->child(index);
  }
  return node->gameObject().getComponent<engine::BoxCollider>();
}

}  // namespace

void SwordHunter::start() {
  target = hunters::ChooseTarget(static_cast<int>(_Hunting));
  if (!target)
    engine::Log::warning("Sword hunter " + gameObject().name() +
                         " finds no racer to hunt; it stands by");
  if (auto* animator = getComponent<engine::Animator>()) _Animator = animator;
  if (transform().childCount() > 0)
    if (auto* mesh = transform().child(0).gameObject().getComponent<engine::SkinnedMeshRenderer>())
      sm = mesh;
  axe_ = FindAxe(transform());
  if (!axe_) engine::Log::warning("Sword hunter " + gameObject().name() + " has no axe in its rig");
}

void SwordHunter::update() {
  Character* racer = target.get();
  if (!racer) return;
  targetDistance = glm::distance(transform().position(), racer->transform().position());
  // A turtle does not provoke a swing. For other animals isHunting keeps the attack from being
  // started again in each frame they stay in range.
  if (targetDistance < kAttackDistance && !isHunting && racer->currentAnimal != Animals::Turtle) {
    isHunting = true;
    if (_Animator) _Animator->setBool("Attack", true);
    startRoutine(ResetAttack());
  }
}

engine::Routine SwordHunter::ResetAttack() {
  co_await engine::WaitForSeconds{kRearmTime};
  if (_Animator) _Animator->setBool("Hunting", false);
  isHunting = false;
}

void SwordHunter::onTriggerEnter(engine::Collider& other) {
  if (isDead) return;
  Character* racer = hunters::RacerOf(other);
  // Contact with any other animal leaves the hunter standing and its state unchanged.
  if (!racer || racer->currentAnimal != Animals::Turtle) return;

  if (racer->_CharacterType == CharacterType::player)
    if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) audio->Play("Hit");

  isDead = true;
  if (racer->rb) hunters::HoldRacer(*racer->rb);
  if (_ActiveRD) _ActiveRD->RagdollIn(hunters::kBlowDirection, hunters::kBlowForce, true);
  if (sm && deadMaterial) sm->setSharedMaterial(deadMaterial);
  if (racer->rb) startRoutine(hunters::ReleaseRacer(racer->rb));
  if (axe_) axe_->setEnabled(false);
}
