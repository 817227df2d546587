#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/race/Character.h"
#include "game/race/Player.h"

namespace {

constexpr float kSavedWithin = 1;  // real seconds
constexpr float kSinkDepth = -3;
constexpr float kSinkTime = 1;
constexpr float kRecoverAfter = 2;
constexpr float kCountDown = 5;
constexpr float kRewardPulseScale = 0.8f;
constexpr float kRewardPulseTime = 0.45f;
constexpr float kRevivedHudScale = 0.5f;
constexpr float kTurtleStepBack = 3;
const glm::vec2 kContinueTextAt(0, -500);

void Hide(const engine::Ref<engine::GameObject>& object) {
  if (object) object->setActive(false);
}

void Show(const engine::Ref<engine::GameObject>& object) {
  if (object) object->setActive(true);
}

// The continue group: the game-over panel's fourth child.
engine::GameObject* ContinueGroup(const UIManager& hud) {
  if (!hud.gameover || hud.gameover->transform().childCount() < 4) return nullptr;
  return &hud.gameover->transform().child(3).gameObject();
}

engine::ui::Button* AnimalButton(const UIManager& hud, Animals animal) {
  const auto index = static_cast<size_t>(animal);
  return index < hud.animalButtons.size() ? hud.animalButtons[index].get() : nullptr;
}

bool ButtonShown(const UIManager& hud, Animals animal) {
  const engine::ui::Button* button = AnimalButton(hud, animal);
  return button && button->gameObject().activeSelf();
}

// The button belongs to this level from now on.
void MakeAvailable(UIManager& hud, const GameManager& flow, Animals animal) {
  const auto level = static_cast<size_t>(flow.levelManager);
  if (level >= hud._AnimalButtonManager.size()) {
    engine::Log::warning("No animal button record for level index " +
                         std::to_string(flow.levelManager));
    return;
  }
  std::vector<bool>& active = hud._AnimalButtonManager[level].isActive;
  const auto index = static_cast<size_t>(animal);
  if (active.size() <= index) active.resize(kAnimalCount, false);
  active[index] = true;
}

void Highlight(UIManager& hud, Animals animal) {
  if (engine::ui::Button* button = AnimalButton(hud, animal)) hud.OnButtonClick(*button);
}

void StopSharkHint(UIManager* hud) {
  if (const engine::Ref<Player> player = Player::Instance()) {
    if (player->handImage) player->handImage->gameObject().setActive(false);
    if (player->huntingText) player->huntingText->gameObject().setActive(false);
  }
  if (hud)
    if (engine::ui::Button* shark = AnimalButton(*hud, Animals::Shark))
      engine::tween::cancelAll(shark->gameObject());
}

void HideHintText() {
  if (const engine::Ref<Player> player = Player::Instance())
    if (player->huntingText) player->huntingText->gameObject().setActive(false);
}

// Hides the try-again control, stops every racer still subscribed to the finish notification and
// opens the continue offer with its pulsing video control.
void OfferContinue() {
  const engine::Ref<UIManager> hud = UIManager::Instance();
  if (hud) Hide(hud->tryAgainButton);
  GameManager::InvokeOnGameFinish();
  if (!hud) return;
  hud->OnRaceComplete(false, "", "Continue?");
  if (hud->gameOverSecondaryText)
    if (auto* rect = hud->gameOverSecondaryText->getComponent<engine::ui::RectTransform>())
      rect->setAnchoredPosition(kContinueTextAt);
  Show(hud->rewardButton);
  if (engine::GameObject* group = ContinueGroup(*hud)) group->setActive(true);
  if (hud->rewardButton)
    engine::tween::scale(*hud->rewardButton, glm::vec3(kRewardPulseScale), kRewardPulseTime)
        .setLoopPingPong()
        .setIgnoreTimeScale();
}

}  // namespace

engine::Routine Character::OnGameOver() {
  // The death sequence is the player's: an opponent that falls never ends the race.
  if (_CharacterType != CharacterType::player) co_return;
  HideHintText();
  if (isClimbFall) StopAndOffer();
  co_await engine::WaitForRealSeconds{kSavedWithin};

  if (isDrown) {
    const bool swimmer = (currentAnimal == Animals::Shark && !startWaterTime) ||
                         currentAnimal == Animals::Penguin || currentAnimal == Animals::Duck;
    if (swimmer) {
      waterTime = 0;
      isDrown = false;
      StopSharkHint(UIManager::Instance().get());
      co_return;
    }
    if (engine::GameObject* sinking = Model(currentAnimal))
      engine::tween::moveLocalY(*sinking, kSinkDepth, kSinkTime).setIgnoreTimeScale();
    OfferContinue();
    if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->ReviveCountDown();
    co_return;
  }
  if (isClimbFall) co_return;
  StopAndOffer();
}

void Character::StopAndOffer() {
  OfferContinue();
  engine::Ref<Character> self(this);
  engine::tween::value(gameObject(), 1, 0, kCountDown)
      .setIgnoreTimeScale()
      .setOnUpdate([self](float value) {
        if (self) self->DecreaseSlider(value);
      });
  engine::tween::value(gameObject(), kCountDown, 0, kCountDown)
      .setIgnoreTimeScale()
      .setOnUpdate([self](float value) {
        if (self) self->CounterDown(value);
      });
}

void Character::DecreaseSlider(float value) {
  if (const engine::Ref<UIManager> hud = UIManager::Instance())
    if (hud->countDownFill) hud->countDownFill->setFillAmount(value);
}

void Character::CounterDown(float value) {
  const engine::Ref<UIManager> hud = UIManager::Instance();
  if (!hud) return;
  if (hud->countDownText) hud->countDownText->setText(std::to_string(std::lround(value)));
  if (value == 0) Show(hud->tryAgainButton);
}

engine::Routine Character::OnDeadAnimal() {
  co_await engine::WaitForSeconds{kRecoverAfter};
  isDead = false;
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
  engine().setTimeScale(1);
  for (Character* racer : engine().findObjectsOfType<Character>()) {
    if (racer->_CharacterType != CharacterType::enemy) continue;
    if (racer->rb) racer->rb->setIsKinematic(false);
    racer->setEnabled(true);
  }
  setEnabled(true);

  const engine::Ref<GameManager> flow = GameManager::Instance();
  const engine::Ref<UIManager> hud = UIManager::Instance();
  if (isFall || isDrown || isClimbFall || isTrunkFall || isTurtleDead) {
    OnRespawnPlayer();
  } else {
    isDead = false;
    ClearJavelinPose();
    const std::string giant = flow ? flow->giantAnimal : "Elephant";
    if (hud) {
      hud->OnTransformPlayer(giant);
      Highlight(*hud, giant == "Elephant" ? Animals::Elephant : Animals::Bull);
    }
    if (rb) rb->setConstraints(C::FreezeRotation | C::FreezePositionX);
    if (flow)
      flow->ReviveOnGameOver(flow->levelCounter,
                             giant == "Bull" ? Animals::Bull : Animals::Elephant);
  }

  if (!hud) return;
  Hide(hud->rewardButton);
  Hide(hud->gameover);
  hud->transform().setLocalScale(glm::vec3(kRevivedHudScale));
  Show(hud->inGame);
  if (engine::GameObject* group = ContinueGroup(*hud)) group->setActive(false);
}

namespace {

// Where a revived racer stands when no respawn point has been passed: the start of the segment
// it is on (the last placed segment that begins at or behind it).
glm::vec3 SegmentStart(const Character& racer) {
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
  if (!racer.respawn) return SegmentStart(racer);
  const glm::vec3 point = racer.respawn->transform().position();
  return {racer.transform().position().x, point.y, point.z};
}

}  // namespace

void Character::PlaceAt(const glm::vec3& position) {
  if (rb) {
    rb->setPosition(position);
    rb->setVelocity(glm::vec3(0));
  } else {
    transform().setPosition(position);
  }
}

void Character::OnRespawnPlayer() {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  const engine::Ref<UIManager> hud = UIManager::Instance();
  const int level = flow ? flow->levelCounter : 0;
  const auto report = [&](Animals animal) {
    if (flow) flow->ReviveOnGameOver(level, animal);
  };
  const auto offer = [&](Animals animal, bool available) {
    if (!hud) return;
    if (available && flow) MakeAvailable(*hud, *flow, animal);
    Highlight(*hud, animal);
  };

  if (isTurtleDead) {
    isTurtleDead = false;
    OnChangeCreatrue("Turtle");
    const glm::vec3 at = transform().position() - glm::vec3(0, 0, kTurtleStepBack);
    if (rb) {
      rb->setPosition(at);
    } else {
      transform().setPosition(at);
    }
    offer(Animals::Turtle, true);
    report(Animals::Turtle);
    AnimateTurtle(true);
  } else if (isTrunkFall) {
    isTrunkFall = false;
    isFall = false;
    OnChangeCreatrue("Squirrel");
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
    const Animals flier = hud && ButtonShown(*hud, Animals::Snake)    ? Animals::Snake
                          : hud && ButtonShown(*hud, Animals::Spider) ? Animals::Spider
                                                                      : Animals::Bird;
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
    if (engine::GameObject* model = ActiveModel()) {
      glm::vec3 local = model->transform().localPosition();
      local.y -= kSinkDepth;
      model->transform().setLocalPosition(local);
    }
    OnChangeCreatrue("Shark");
    report(Animals::Shark);
    if (rb) rb->setVelocity(glm::vec3(0));
    waterTime = 0;
    if (hud) Highlight(*hud, Animals::Shark);
    StopSharkHint(hud.get());
  }
}
