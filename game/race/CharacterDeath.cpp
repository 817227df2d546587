/*
 * Takes a racer from its failure back into the race. For the player, OnGameOver waits a moment,
 * lets a swimmer off, and otherwise stops the race and opens the continue offer;
 * OnRewardContinueGame then wakes the racers and picks the way back. That choice rests on the
 * flags the failure left, such as `isFall` or `isDrown`, which OnRespawnPlayer clears as it
 * handles them. An opponent gets no offer: after two seconds it returns through ClimbOutOfGap or
 * OnDeadAnimal. The offer's tweens ignore the time scale, so they run while the game is halted.
 */
#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/race/Character.h"
#include "game/race/Player.h"

namespace {

constexpr float kSavedWithin = 1;  // real seconds
// A local height below the surface. Being negative, it is subtracted on revive to lift the model:
// -3 - (-3) = 0.
constexpr float kSinkDepth = -3;
constexpr float kSinkTime = 1;
constexpr float kRecoverAfter = 2;
constexpr float kCountDown = 5;
constexpr float kTurtleStepBack = 3;

void StopSharkHint() {
  if (const engine::Ref<Player> player = Player::Instance()) {
    if (player->handImage) player->handImage->gameObject().setActive(false);
    if (player->huntingText) player->huntingText->gameObject().setActive(false);
  }
  hud::StopButtonPulse(Animals::Shark);
}

void HideHintText() {
  if (const engine::Ref<Player> player = Player::Instance())
    if (player->huntingText) player->huntingText->gameObject().setActive(false);
}

// Hides the try-again control, stops every racer still subscribed to the finish notification and
// opens the continue offer with its pulsing video control.
void OfferContinue() {
  hud::HideTryAgain();
  GameManager::InvokeOnGameFinish();
  hud::OfferContinue();
}

}  // namespace

engine::Routine Character::OnGameOver() {
  // The death sequence is the player's: an opponent that falls never ends the race. It climbs out
  // of the gap as the player would after a revive, in the time it takes to get up from a hit.
  if (_CharacterType != CharacterType::player) {
    co_await engine::WaitForSeconds{kRecoverAfter};
    // Only a fall moves the opponent; the flag comes from DelayEnableBoxCollider, which has run
    // during the wait.
    if (isFall) ClimbOutOfGap();
    co_return;
  }
  HideHintText();
  // A climbing fall gets its offer at once, before the wait. The later test of the same flag keeps
  // the offer from opening twice.
  if (isClimbFall) StopAndOffer();
  // The creature is read after this wait, so a player who turns into a swimmer within the second
  // is spared. Real seconds also pass when the time scale is 0.
  co_await engine::WaitForRealSeconds{kSavedWithin};

  if (isDrown) {
    // A penguin or a duck is spared outright, a shark only when the water clock is no longer
    // running.
    const bool swimmer = (currentAnimal == Animals::Shark && !startWaterTime) ||
                         currentAnimal == Animals::Penguin || currentAnimal == Animals::Duck;
    if (swimmer) {
      waterTime = 0;
      isDrown = false;
      StopSharkHint();
      co_return;
    }
    if (engine::GameObject* sinking = Model(currentAnimal))
      engine::tween::moveLocalY(*sinking, kSinkDepth, kSinkTime).setIgnoreTimeScale();
    // Drowning opens the offer without the dial and seconds tweens of StopAndOffer; its countdown
    // is left to ReviveCountDown.
    OfferContinue();
    if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->ReviveCountDown();
    co_return;
  }
  if (isClimbFall) co_return;
  StopAndOffer();
}

void Character::StopAndOffer() {
  OfferContinue();
  // The callbacks test this reference on each step, as the racer may be gone before the five
  // seconds are over.
  engine::Ref<Character> self(this);
  engine::tween::value(gameObject(), 1, 0, kCountDown)
      .setIgnoreTimeScale()
      .setOnUpdate([self](float value) {
        if (self) self->DecreaseSlider(value);
      });
  // The same constant is start value and duration, so the seconds and the dial, which runs from 1
  // to 0, reach zero together.
  engine::tween::value(gameObject(), kCountDown, 0, kCountDown)
      .setIgnoreTimeScale()
      .setOnUpdate([self](float value) {
        if (self) self->CounterDown(value);
      });
}

void Character::DecreaseSlider(float value) {
  hud::ShowContinueDial(value);
}

void Character::CounterDown(float value) {
  hud::ShowContinueSeconds(value);
}

engine::Routine Character::OnDeadAnimal() {
  co_await engine::WaitForSeconds{kRecoverAfter};
  isDead = false;
  // Cleared before the transformation, while the index still names the creature that was hit.
  SetAnimalBool(static_cast<Animals>(activeCreatureIndex), "Dead", false);
  const engine::Ref<GameManager> flow = GameManager::Instance();
  OnChangeCreatrue(flow ? flow->giantAnimal : "Elephant");
}

void Character::ClearJavelinPose() {
  engine::GameObject* model = ActiveModel();
  if (!model) return;
  // The spider's and the snake's controllers sit on their models' first child.
  if ((currentAnimal == Animals::Spider || currentAnimal == Animals::Snake) &&
      model->transform().childCount() > 0)
    model = &model->transform().child(0).gameObject();
  if (auto* controller = model->getComponent<engine::Animator>())
    controller->setBool("Dead", false);
}

void Character::OnRewardContinueGame() {
  using C = engine::RigidbodyConstraints;
  // Time, the opponents' bodies and all the components are brought back before the racer is
  // placed, undoing the stop that came with the offer.
  engine().setTimeScale(1);
  for (Character* racer : engine().findObjectsOfType<Character>()) {
    if (racer->_CharacterType != CharacterType::enemy) continue;
    if (racer->rb) racer->rb->setIsKinematic(false);
    racer->setEnabled(true);
  }
  setEnabled(true);

  const engine::Ref<GameManager> flow = GameManager::Instance();
  // With none of these flags set the cause was a javelin: the player stays where it is and returns
  // as the level's giant, which javelins do not hurt.
  if (isFall || isDrown || isClimbFall || isTrunkFall || isTurtleDead) {
    OnRespawnPlayer();
  } else {
    isDead = false;
    ClearJavelinPose();
    const std::string giant = flow ? flow->giantAnimal : "Elephant";
    OnChangeCreatrue(giant);
    hud::HighlightButton(giant == "Elephant" ? Animals::Elephant : Animals::Bull);
    // HitByJavelin froze every axis. Height and z are released here, while rotation and sideways x
    // stay locked.
    if (rb) rb->setConstraints(C::FreezeRotation | C::FreezePositionX);
    if (flow)
      flow->ReviveOnGameOver(flow->levelCounter,
                             giant == "Bull" ? Animals::Bull : Animals::Elephant);
  }

  hud::CloseContinueOffer();
}

namespace {

// Where a revived racer stands when no respawn point has been passed: the start of the segment
// it is on (the last placed segment that begins at or behind it).
glm::vec3 SegmentStart(const Character& racer) {
  // With segments starting at z 0, 40 and 80, a racer at z 65 goes back to 40. It keeps its own x
  // and takes the segment's height; when no segment qualifies it stays where it is.
  const glm::vec3 at = racer.transform().position();
  const engine::Ref<GameManager> flow = GameManager::Instance();
  const engine::GameObject* row = flow ? flow->levels.get() : nullptr;
  const engine::Transform* best = nullptr;
  if (row)
    for (const engine::Transform* segment : row->transform().children())
      if (segment->position().z <= at.z && (!best || segment->position().z > best->position().z))
        best = segment;
  engine::Log::warning("Revive of " + racer.gameObject().name() +
                       " without a respawn point: back to the start of its segment");
  return best ? glm::vec3(at.x, best->position().y, best->position().z) : at;
}

glm::vec3 RespawnPlace(const Character& racer) {
  // Only height and z come from the respawn point; x stays the racer's own.
  if (!racer.respawn) return SegmentStart(racer);
  const glm::vec3 point = racer.respawn->transform().position();
  return {racer.transform().position().x, point.y, point.z};
}

// The creature that crosses this level's gaps: the snake or the spider where the level offers
// one, otherwise the bird.
Animals LevelFlier() {
  return hud::LevelOffers(Animals::Snake)    ? Animals::Snake
         : hud::LevelOffers(Animals::Spider) ? Animals::Spider
                                             : Animals::Bird;
}

}  // namespace

// The velocity is zeroed because the speed of the fall would otherwise carry on from the new
// place.
void Character::PlaceAt(const glm::vec3& position) {
  if (rb) {
    rb->setPosition(position);
    rb->setVelocity(glm::vec3(0));
  } else {
    transform().setPosition(position);
  }
}

// Handles one cause per revive, in fixed order: axe, trunk, gap, climb, and drowning when no other
// flag is set. With several flags up, the earlier branch decides the creature.
void Character::OnRespawnPlayer() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  const int level = flow ? flow->levelCounter : 0;
  const auto report = [&](Animals animal) {
    if (flow) flow->ReviveOnGameOver(level, animal);
  };
  const auto offer = [&](Animals animal, bool available) {
    if (available) hud::MakeAvailable(animal);
    hud::HighlightButton(animal);
  };

  if (isTurtleDead) {
    // The axe set both; a racer left dead would crawl on and shrug off every later hit.
    isTurtleDead = false;
    isDead = false;
    OnChangeCreatrue("Turtle");
    // Steps back along z from where the axe struck: z 50 becomes 47.
    const glm::vec3 at = transform().position() - glm::vec3(0, 0, kTurtleStepBack);
    if (rb) {
      rb->setPosition(at);
    } else {
      transform().setPosition(at);
    }
    offer(Animals::Turtle, true);
    report(Animals::Turtle);
    // Needs the transformation above, as AnimateTurtle does nothing for another creature.
    AnimateTurtle(true);
  } else if (isTrunkFall) {
    isTrunkFall = false;
    // Cleared along with the trunk flag, or the next revive would be taken for a fall into a gap.
    isFall = false;
    OnChangeCreatrue("Squirrel");
    // Must come before the old trunk is destroyed, since the respawn point may be a child of that
    // trunk.
    PlaceAt(RespawnPlace(*this));
    offer(Animals::Squirrel, true);
    if (trunkTemplate && currentTrunk) {
      engine::GameObject& bridge = trunkTemplate.instantiate(
          engine(), currentTrunk->transform().position(), glm::quat(1, 0, 0, 0));
      engine().destroy(*currentTrunk);
      currentTrunk = bridge;
    }
    report(Animals::Squirrel);
  } else if (isFall) {
    isFall = false;
    PlaceAt(RespawnPlace(*this));
    const Animals flier = LevelFlier();
    OnChangeCreatrue(std::string(AnimalName(flier)));
    report(flier);
    offer(Animals::Bird, true);
  } else if (isClimbFall) {
    isClimbFall = false;
    OnChangeCreatrue("Monkey");
    if (rb) rb->setVelocity(glm::vec3(0));
    offer(Animals::Monkey, false);
    report(Animals::Monkey);
  } else {
    isDrown = false;
    // Lifts the sunken model by 3 before the transformation, while it is still the active one;
    // otherwise that creature would stay below the surface.
    if (engine::GameObject* model = ActiveModel()) {
      glm::vec3 local = model->transform().localPosition();
      local.y -= kSinkDepth;
      model->transform().setLocalPosition(local);
    }
    OnChangeCreatrue("Shark");
    report(Animals::Shark);
    if (rb) rb->setVelocity(glm::vec3(0));
    waterTime = 0;
    hud::HighlightButton(Animals::Shark);
    StopSharkHint();
  }
}

// The opponent's counterpart of the gap branch above, without touching the buttons or reporting a
// revive. The dead pose is cleared before the creature changes.
void Character::ClimbOutOfGap() {
  isFall = false;
  SetAnimalBool(static_cast<Animals>(activeCreatureIndex), "Dead", false);
  PlaceAt(RespawnPlace(*this));
  OnChangeCreatrue(std::string(AnimalName(LevelFlier())));
}
