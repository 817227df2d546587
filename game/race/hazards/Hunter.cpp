/*
 * Runs a javelin hunter from the first sight of its racer to its collapse. start() settles on one
 * target; update() measures the distance to it and starts the hunting animation, whose events come
 * back through the operations registered in awake(). Contact with a racer sets isDead, after which
 * throws and further contacts are ignored, and a routine started on this component lets the held
 * racer go.
 */
#include "game/race/hazards/Hunter.h"

#include <glm/geometric.hpp>

#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/race/Enemy.h"
#include "game/race/Player.h"
#include "game/race/hazards/ActiveRD.h"
#include "game/race/hazards/HunterCommon.h"
#include "game/settings/AudioManager.h"

namespace {

constexpr float kHuntingDistance = 17.5f;
constexpr float kPushDistance = 25;
constexpr float kPushChance = 0.2f;
constexpr float kJavelinSpeed = 10;
const glm::vec3 kJavelinTurn(-90, 0, 0);

// The player's giant hint is over once a hunter has been knocked down.
void ClearGiantHint() {
  if (const engine::Ref<Player> player = Player::Instance()) {
    if (player->handImage) player->handImage->gameObject().setActive(false);
    if (player->huntingText) player->huntingText->gameObject().setActive(false);
  }
  hud::StopButtonPulse(Animals::Elephant);
  hud::StopButtonPulse(Animals::Bull);
}

}  // namespace

void Hunter::awake() {
  registerOperation("Javelin", [this] { Javelin(); });
  registerOperation("SetInitPosActive", [this] { SetInitPosActive(); });
}

void Hunter::start() {
  target = hunters::ChooseTarget(static_cast<int>(_Hunting));
  if (!target)
    engine::Log::warning("Hunter " + gameObject().name() + " finds no racer to hunt; it stands by");
  if (auto* animator = getComponent<engine::Animator>()) _Animator = animator;
  if (transform().childCount() > 0)
    if (auto* mesh = transform().child(0).gameObject().getComponent<engine::SkinnedMeshRenderer>())
      sm = mesh;
  if (initPos) initPos->setActive(true);
}

void Hunter::update() {
  Character* racer = target.get();
  if (!racer) return;
  targetDistance = glm::distance(transform().position(), racer->transform().position());

  // isHunting is not cleared again here, so the animation flag is set once, the first time the
  // racer is nearer than 17.5.
  if (targetDistance < kHuntingDistance && !isHunting) {
    isHunting = true;
    if (_Animator) _Animator->setBool("Hunting", true);
  }

  if (_Hunting != Hunting::Player && !isTransform && targetDistance < kPushDistance) {
    // Marked before the draw, so an opponent faces a single 20 % chance per hunter. Drawing in
    // each frame spent within 25 units would make the change almost certain.
    isTransform = true;
    if (engine().random().value() < kPushChance) {
      if (auto* opponent = dynamic_cast<Enemy*>(racer)) {
        const engine::Ref<GameManager> flow = GameManager::Instance();
        const std::string giant = flow ? flow->giantAnimal : "Elephant";
        opponent->startRoutine(opponent->OnTransformAnimal(giant, 0, 0, nullptr, "air"));
      }
    }
  }
}

void Hunter::Javelin() {
  Character* racer = target.get();
  // A fallen hunter's throwing animation may still be playing out; it throws no more.
  if (isDead || !javelinTemplate || !initPos || !racer) return;
  engine::GameObject& javelin = javelinTemplate.instantiate(
      engine(), initPos->transform().position(), engine::eulerToQuat(kJavelinTurn));
  engine::tween::move(javelin, racer->transform().position(), 1).setSpeed(kJavelinSpeed);
  // The thrown javelin has just started from this spot, so the one in the hand disappears until
  // the SetInitPosActive event.
  initPos->setActive(false);
}

void Hunter::SetInitPosActive() {
  if (!isDead && initPos) initPos->setActive(true);
}

void Hunter::onTriggerEnter(engine::Collider& other) {
  if (isDead) return;
  Character* racer = hunters::RacerOf(other);
  if (!racer) return;

  if (racer->_CharacterType == CharacterType::player)
    if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) audio->Play("Hit");

  // Only a racer that is not a giant gets its isDead cleared and its speed put back to its
  // creature's default; an elephant or bull runs on as it was. The bounds check leaves the speed
  // alone for an animal that has no entry in _Creatures.
  if (racer->currentAnimal != Animals::Elephant && racer->currentAnimal != Animals::Bull) {
    racer->isDead = false;
    const auto current = static_cast<size_t>(racer->currentAnimal);
    if (current < racer->_Creatures.size()) racer->speed = racer->_Creatures[current].defaultSpeed;
    if (other.compareTag("Player")) ClearGiantHint();
  }

  // Set before the collapse begins, so a second collider of the same racer cannot start the hold
  // and the ragdoll again.
  isDead = true;
  if (racer->rb) hunters::HoldRacer(*racer->rb);
  if (_ActiveRD) _ActiveRD->RagdollIn(hunters::kBlowDirection, hunters::kBlowForce, false);
  if (sm && deadMaterial) sm->setSharedMaterial(deadMaterial);
  if (racer->rb) startRoutine(hunters::ReleaseRacer(racer->rb));
}
