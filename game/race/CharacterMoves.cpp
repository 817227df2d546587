// The special creature moves: the penguin's slide, the turtle's spin, the paddling ducklings, the
// height of the snake and the spider, and the hint that teaches the shark's swim.
#include "game/race/Character.h"

#include "engine/tween/Tweens.h"
#include "game/flow/HudLink.h"
#include "game/race/CreatureMotion.h"
#include "game/race/Player.h"

namespace {

using namespace creature_motion;

constexpr float kSlideSide = 0.5f;
constexpr float kSlideTilt = 30;
constexpr float kSlideTime = 0.75f;
constexpr float kSlideRestX = -0.04f;
constexpr float kSlideStopTime = 0.5f;
constexpr float kHeightTime = 0.75f;
constexpr float kHintPulseTime = 0.35f;
const glm::vec2 kHandUnderButton{60, -100};

// The duck model's first six children, or fewer when the model has fewer.
std::vector<engine::Ref<engine::GameObject>> Ducklings(engine::GameObject* duck) {
  std::vector<engine::Ref<engine::GameObject>> out;
  if (!duck) return out;
  const int count = std::min(kDucklings, duck->transform().childCount());
  for (int i = 0; i < count; ++i) out.emplace_back(duck->transform().child(i).gameObject());
  return out;
}

void SetSwimming(const std::vector<engine::Ref<engine::GameObject>>& ducklings, bool on) {
  for (const auto& duckling : ducklings)
    if (duckling)
      if (auto* controller = duckling->getComponent<engine::Animator>())
        controller->setBool("Swimming", on);
}

}  // namespace

void Character::AnimatePenguine() {
  engine::GameObject* penguin = Model(Animals::Penguin);
  if (!penguin) return;
  multiply = -multiply;
  const auto side = static_cast<float>(multiply);
  engine::tween::moveLocalX(*penguin, side * kSlideSide, kSlideTime);
  engine::tween::rotateZ(*penguin, side * kSlideTilt, kSlideTime)
      .setOnComplete([self = engine::Ref<Character>(this)] {
        if (self) self->AnimatePenguine();
      });
}

void Character::StopAnimatePenguine() {
  engine::GameObject* penguin = Model(Animals::Penguin);
  if (!penguin) return;
  // Cancelling comes first: it ends the swing whose completion would start another, and done later
  // it would also remove the two tweens that bring the penguin to rest.
  engine::tween::cancelAll(*penguin);
  engine::tween::moveLocalX(*penguin, kSlideRestX, kSlideStopTime);
  engine::tween::rotateZ(*penguin, 0, kSlideStopTime);
}

void Character::AnimateTurtle(bool isRotate) {
  // Both starting and stopping apply only while the racer is a turtle.
  if (currentAnimal != Animals::Turtle) return;
  engine::GameObject* turtle = Model(Animals::Turtle);
  if (!turtle) return;
  if (isRotate) {
    engine::tween::rotateAround(*turtle, {0, 1, 0}, 360, kSpinTurnTime).setLoopRestart();
    SetAnimalBool(Animals::Turtle, "Hide", true);
    // The spin begins at one speed and TurtleDelaySpeed sets the lasting one after a delay.
    speed = kSpinStartSpeed;
    startRoutine(TurtleDelaySpeed());
    return;
  }
  engine::tween::cancelAll(*turtle);
  // Cancelling leaves the shell at whatever angle it had reached, so the rotation is reset by
  // hand.
  turtle->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  SetAnimalBool(Animals::Turtle, "Hide", false);
}

engine::Routine Character::TurtleDelaySpeed() {
  co_await engine::WaitForSeconds{kSpinSpeedDelay};
  speed = kSpinSpeed;
}

// Stopping happens in one go. Starting waits after each duckling so that they paddle out of step;
// with six, the last begins five intervals after the first. The references are tested inside the
// loop because a duckling may vanish during a wait.
engine::Routine Character::AnimateDucks(bool isStart) {
  const auto ducklings = Ducklings(Model(Animals::Duck));
  SetSwimming(ducklings, isStart);
  if (!isStart) {
    for (const auto& duckling : ducklings) {
      if (!duckling) continue;
      engine::tween::cancelAll(*duckling);
      engine::tween::moveLocalX(*duckling, 0, kPaddleStopTime);
    }
    co_return;
  }
  for (const auto& duckling : ducklings) {
    if (duckling) engine::tween::moveLocalX(*duckling, kPaddleSide, kPaddleTime).setLoopPingPong();
    co_await engine::WaitForSeconds{kPaddleStagger};
  }
}

// `amount` is the local height to reach, not an offset: EnterGround passes 0 to bring the snake
// down.
void Character::OnMoveSnake(bool /*isUpDirection*/, engine::GameObject& model, float amount,
                            float delay) {
  engine::tween::moveLocalY(model, amount, kHeightTime).setDelay(delay);
}

void Character::SharkTutorial() {
  const engine::Ref<Player> player = Player::Instance();
  // The hand may be null, with no player or no image, and the call below is made all the same; the
  // text needs a player.
  engine::GameObject* hand =
      player && player->handImage ? &player->handImage->gameObject() : nullptr;
  hud::PointHintAt(Animals::Shark, hand, kHandUnderButton, kHintPulseTime);
  if (!player) return;
  if (player->huntingText) {
    player->huntingText->setText("TRANSFORM SHARK \nTO SWIM");
    player->huntingText->gameObject().setActive(true);
  }
}
