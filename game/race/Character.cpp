/*
 * Runs what racers share: changing creature, reacting to the race's end and a few per-frame
 * effects. A change finds the creature by name, swaps the active model, then starts the growth,
 * particles, surface update and, for the player, sound and vibration. Each racer listens for the
 * finish from awake until the finish or its destruction, whichever comes first.
 */
#include "game/race/Character.h"

#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/race/CreatureMotion.h"
#include "game/race/Player.h"
#include "game/settings/AudioManager.h"

namespace {

using namespace creature_motion;

constexpr float kGrowTime = 0.3f;

}  // namespace

engine::GameObject* Character::Model(Animals animal) const {
  // A negative value turns into a huge unsigned index, so the one bound check covers both ends and
  // gives null.
  const auto index = static_cast<size_t>(animal);
  return index < _Creatures.size() ? _Creatures[index].animalObject.get() : nullptr;
}

engine::GameObject* Character::ActiveModel() const {
  return Model(static_cast<Animals>(activeCreatureIndex));
}

void Character::awake() {
  engine::Ref<Character> self(this);
  finishToken_ = GameManager::OnGameFinish.add([self] {
    if (Character* racer = self.get()) racer->CharacterOnGameFinish();
  });
}

void Character::onDestroy() {
  Unsubscribe();
}

void Character::Unsubscribe() {
  // Zero means not subscribed. Both the finish and the destruction come through here, and the
  // second call does nothing.
  if (finishToken_ == 0) return;
  GameManager::OnGameFinish.remove(finishToken_);
  finishToken_ = 0;
}

void Character::fixedUpdate() {
  Move();
}

void Character::update() {
  const GameManager* flow = GameManager::Current();
  if (flow && flow->isGameStart && !flow->isLevelComplete && _Animator)
    _Animator->setBool("Idle", false);
  if (currentAnimal == Animals::Snake && isSnakeOnPath && snakeAirPath) {
    if (engine::GameObject* snake = Model(Animals::Snake))
      snake->transform().rotateAround(snakeAirPath->transform().position(), {0, 0, -1},
                                      kCoilDegreesPerFrame);
  }
}

void Character::OnTapToStart() {
  if (_Animator) _Animator->setBool("Idle", false);
}

void Character::OnChangeCreatrue(const std::string& name) {
  const Creatures* next = nullptr;
  for (const Creatures& creature : _Creatures)
    if (creature.name == name) {
      next = &creature;
      break;
    }
  // Checked before any state changes, so an unknown name leaves the current model showing.
  if (!next || !next->animalObject) {
    engine::Log::warning("Character " + gameObject().name() + ": no creature named \"" + name +
                         "\"; it stays as it is");
    return;
  }

  previousIndex = activeCreatureIndex;
  // The old model must be fetched before activeCreatureIndex moves on. The new index is later used
  // as a position in _Creatures, so each entry's index has to match its place there.
  engine::GameObject* previous = ActiveModel();
  if (previous) previous->setActive(false);
  activeCreatureIndex = next->index;

  engine::GameObject& model = *next->animalObject;
  // Taking over the old model's scale lets the growth start from the size last seen; the spider
  // starts from its own.
  if (name != "Spider" && previous)
    model.transform().setLocalScale(previous->transform().localScale());
  model.setActive(true);
  OnTransformAnimate(model, next->scale);

  if (transformParticle) transformParticle->play();
  if (currentSurface == SurfaceType::water && transformInWaterParticles)
    transformInWaterParticles->play();

  OnChangeSurface(true);

  if (_CharacterType == CharacterType::player) {
    if (const engine::Ref<AudioManager> audio = AudioManager::Instance()) {
      audio->OnVibrate(engine::HapticPreset::mediumImpact);
      audio->Play("Transform");
    }
  }

  if (name == "Snake") SlitherSnake(model);
}

void Character::SlitherSnake(engine::GameObject& snake) {
  // Starting at one extreme makes the back-and-forth turn swing evenly to both sides of straight
  // ahead.
  snake.transform().setLocalEulerAngles({0, -kSlitherAngle, 0});
  engine::tween::rotateLocalY(snake, kSlitherAngle, kSlitherTime).setLoopPingPong();
}

void Character::OnTransformAnimate(engine::GameObject& model, float scale) {
  engine::tween::scale(model, glm::vec3(scale), kGrowTime);
}

void Character::ShakeCamera() {
  if (_CharacterType != CharacterType::player) return;
  const engine::Ref<Player> player = Player::Instance();
  if (!player) return;
  if (currentAnimal == Animals::Elephant) {
    isShake = true;
    player->OnShakeCamera(false, true);
  } else if (isShake) {
    // isShake remembers the elephant's shake, so the first call after the elephant passes (true,
    // false) once and later calls pass (false, false).
    isShake = false;
    player->OnShakeCamera(true, false);
  } else {
    player->OnShakeCamera(false, false);
  }
}

void Character::CharacterOnGameFinish() {
  Unsubscribe();
  setEnabled(false);
  // Whichever racer handles the finish stops all the enemies it finds; repeating this for another
  // racer changes nothing more.
  for (Character* racer : engine().findObjectsOfType<Character>()) {
    if (racer->_CharacterType != CharacterType::enemy) continue;
    if (racer->rb) racer->rb->setIsKinematic(true);
    racer->setEnabled(false);
  }
}
