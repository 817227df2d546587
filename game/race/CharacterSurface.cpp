// The surface rules: what the active creature does on the surface the racer is on.
#include "game/race/Character.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/Tweens.h"
#include "game/flow/HudLink.h"
#include "game/race/CreatureMotion.h"
#include "game/race/Player.h"

namespace {

using namespace creature_motion;

enum class Pace : uint8_t { fast, slow, ignored };

// What a cell of the rules does besides setting the pace, applied in this order.
enum Effect : uint32_t {
  kDrowning = 1u << 0,      // the drowning timer runs
  kSwimmer = 1u << 1,       // the timer stops and the swim hints clear
  kPenguinSwims = 1u << 2,  // spray, swimming pose, no timer
  kSwimOn = 1u << 3,
  kSwimOff = 1u << 4,
  kGravityOn = 1u << 5,
  kGravityOff = 1u << 6,
  kCoil = 1u << 7,  // the snake coils around its pole
  kSnakeLow = 1u << 8,
  kSnakeHigh = 1u << 9,
  kSpiderLow = 1u << 10,
  kSpiderHigh = 1u << 11,
  kSlide = 1u << 12,
  kStopSlide = 1u << 13,
  kSwing = 1u << 14,
  kWalk = 1u << 15,
  kSpin = 1u << 16,
  kStopSpin = 1u << 17,
  kDucklingsOn = 1u << 18,
  kDucklingsOff = 1u << 19,
};

struct Cell {
  Pace pace;
  uint32_t effects = 0;
};

constexpr Cell D{Pace::fast};
constexpr Cell d{Pace::slow};
constexpr Cell Dx(uint32_t effects) {
  return {Pace::fast, effects};
}
constexpr Cell dx(uint32_t effects) {
  return {Pace::slow, effects};
}
constexpr Cell none{Pace::ignored};

using Row = std::array<Cell, kSurfaceTypeCount>;

// Rows by Animals value; columns ground, water, air, ice, tree, desert, mud, trunk, turtle.
constexpr std::array<Row, kAnimalCount> kRules{{
    /* Leopard  */ {D, dx(kDrowning), dx(kGravityOn), d, d, d, d, d, d},
    /* Elephant */ {D, dx(kDrowning), dx(kGravityOn), d, d, d, d, d, d},
    /* Shark    */ {d, Dx(kSwimmer), dx(kGravityOn), d, d, d, d, d, d},
    /* Bird     */ {d, dx(kDrowning), Dx(kGravityOff), d, d, d, d, d, d},
    /* Monkey   */
    {dx(kSwimOff), dx(kDrowning | kSwimOn), dx(kGravityOn), d, d, d, d, d, d},
    /* Snake    */
    {dx(kSnakeLow), dx(kDrowning | kSnakeHigh), Dx(kGravityOff | kCoil), dx(kSnakeLow),
     dx(kSnakeLow), dx(kSnakeLow), dx(kSnakeLow), dx(kSnakeLow), dx(kSnakeLow)},
    /* Spider   */
    {dx(kSpiderLow), dx(kDrowning | kSpiderHigh), Dx(kGravityOff), dx(kSpiderLow), dx(kSpiderLow),
     dx(kSpiderLow), dx(kSpiderLow), dx(kSpiderLow), dx(kSpiderLow)},
    /* Bull     */ {D, dx(kDrowning), dx(kGravityOn), d, d, d, d, d, d},
    /* Penguin  */
    {d, Dx(kPenguinSwims), dx(kGravityOn | kStopSlide), Dx(kSlide), d, d, d, d, d},
    /* Gorilla  */ {dx(kWalk), dx(kDrowning | kSwimOn), d, d, Dx(kSwing), d, d, d, d},
    /* Camel    */ {d, dx(kDrowning), d, d, d, D, d, d, d},
    /* Pig      */ {d, dx(kDrowning), d, d, d, d, D, d, d},
    /* Squirrel */ {d, dx(kDrowning), d, d, d, d, d, D, d},
    /* Turtle   */ {dx(kStopSpin), dx(kDrowning), d, d, d, d, d, d, Dx(kSpin)},
    /* Duck     */
    {dx(kDucklingsOff), Dx(kSwimmer | kDucklingsOn), none, none, none, none, none, none, none},
}};

constexpr float kSnakeGroundHeight = 0;
constexpr float kSnakeWaterHeight = 0.42f;
constexpr float kSpiderWaterHeight = 0.8f;
constexpr glm::vec3 kCoilPosition{0, -0.13f, 0.84f};
constexpr float kCrawlSpeed = 2;

bool IsGiant(Animals animal) {
  return animal == Animals::Elephant || animal == Animals::Bull;
}

// The player racer's hand hint and hint text.
void HideHints() {
  if (const engine::Ref<Player> player = Player::Instance()) player->HideHints();
}

void CoilSnake(engine::GameObject& snake) {
  if (auto* capsule = snake.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
  snake.transform().setLocalEulerAngles({0, 0, 0});
  engine::tween::cancelAll(snake);
  snake.transform().setLocalPosition(kCoilPosition);
}

void ApplyCell(Character& racer, const Cell& cell) {
  const auto active = static_cast<Animals>(racer.activeCreatureIndex);
  if (cell.pace != Pace::ignored) {
    const Creatures& creature = racer._Creatures[racer.activeCreatureIndex];
    racer.speed = cell.pace == Pace::fast ? creature.defaultSpeed : creature.decreaseSpeed;
    racer.currentAnimal = active;
  }
  const uint32_t effects = cell.effects;
  const bool player = racer._CharacterType == CharacterType::player;
  engine::GameObject* model = racer.ActiveModel();
  engine::Rigidbody* body = racer.rb.get();

  if (effects & kDrowning) racer.startWaterTime = true;
  if (effects & kSwimmer) {
    racer.startWaterTime = false;
    racer.waterTime = 0;
    if (player) {
      HideHints();
      hud::StopButtonPulse(active);
    }
  }
  if (effects & kPenguinSwims) {
    if (racer.penguinWaterEffect) racer.penguinWaterEffect->play();
    racer.SetAnimalBool(Animals::Penguin, "Swimming", true);
    racer.startWaterTime = false;
    racer.waterTime = 0;
  }
  if (effects & kSwimOn) racer.SetAnimalBool(active, "Swimming", true);
  if (effects & kSwimOff) racer.SetAnimalBool(active, "Swimming", false);
  if ((effects & kGravityOn) && body) body->setUseGravity(true);
  if ((effects & kGravityOff) && body) {
    // The creature holds itself up from now on (wings, web, coil): a fall it was in ends here.
    // Without gravity nothing else would end it, and a spider turned in time at a gap's edge, as
    // its racer came down off a bump, sank into the gap faster than it climbed. A rise carries on:
    // it only helps the climb.
    body->setUseGravity(false);
    const glm::vec3 v = body->velocity();
    body->setVelocity({v.x, std::max(v.y, 0.0f), v.z});
  }
  if ((effects & kCoil) && racer.isSnakeOnPath && model) CoilSnake(*model);
  if (model) {
    if (effects & kSnakeLow)
      racer.OnMoveSnake(false, *model, kSnakeGroundHeight, kSnakeHeightDelay);
    if (effects & kSnakeHigh) racer.OnMoveSnake(true, *model, kSnakeWaterHeight, kSnakeHeightDelay);
    if (effects & kSpiderLow) racer.OnMoveSnake(false, *model, kSpiderGroundHeight, 0);
    if (effects & kSpiderHigh) racer.OnMoveSnake(true, *model, kSpiderWaterHeight, 0);
  }
  if (effects & kSlide) {
    if (racer.penguinIceEffect) racer.penguinIceEffect->play();
    racer.SetAnimalBool(Animals::Penguin, "Running", false);
    racer.AnimatePenguine();
  }
  if (effects & kStopSlide) racer.StopAnimatePenguine();
  if (effects & kSwing) {
    if (model) engine::tween::moveLocalY(*model, kGorillaSwingHeight, kGorillaMoveTime);
    racer.SetAnimalBool(Animals::Gorilla, "Swing", true);
    if (const engine::Ref<Player> marker = Player::Instance())
      marker->pos[static_cast<size_t>(Animals::Gorilla)] = kGorillaTreeMarker;
  }
  if (effects & kWalk) {
    if (model) engine::tween::moveLocalY(*model, kGorillaWalkHeight, kGorillaMoveTime);
    racer.SetAnimalBool(Animals::Gorilla, "Swing", false);
    racer.SetAnimalBool(Animals::Gorilla, "Swimming", false);
  }
  if ((effects & kSpin) && player) racer.AnimateTurtle(true);
  if (effects & kStopSpin) racer.AnimateTurtle(false);
  if (effects & kDucklingsOn) racer.startRoutine(racer.AnimateDucks(true));
  if (effects & kDucklingsOff) racer.startRoutine(racer.AnimateDucks(false));
}

void CloseSurface(Character& racer) {
  const bool player = racer._CharacterType == CharacterType::player;
  const auto gravityOn = [&racer] {
    if (racer.rb) racer.rb->setUseGravity(true);
  };
  switch (racer.currentSurface) {
    case SurfaceType::ground:
    case SurfaceType::ice:
    case SurfaceType::tree:
      gravityOn();
      if (!IsGiant(racer.currentAnimal) && racer.isDead) racer.speed = kCrawlSpeed;
      if (player && IsGiant(racer.currentAnimal)) {
        HideHints();
        hud::StopButtonPulse(Animals::Elephant);
        hud::StopButtonPulse(Animals::Bull);
        racer.isDead = false;
      }
      break;
    case SurfaceType::water:
    case SurfaceType::desert:
    case SurfaceType::mud:
    case SurfaceType::turtle:
      gravityOn();
      break;
    case SurfaceType::trunk:
      gravityOn();
      if (player && racer.currentAnimal != Animals::Squirrel) {
        racer.isTrunkFall = true;
        racer.DestroyTrunk();
      }
      break;
    case SurfaceType::air:
      break;
  }
}

}  // namespace

void Character::OnChangeSurface(bool isTriggerSurface) {
  // A bridge that collapsed behind a racer that had already left it was no fall: only a racer still
  // on the trunk, or falling from it, comes back as the squirrel.
  if (currentSurface != SurfaceType::trunk && !isFall) isTrunkFall = false;
  const auto surface = static_cast<int>(currentSurface);
  const bool known = surface >= 0 && surface < kSurfaceTypeCount && activeCreatureIndex >= 0 &&
                     activeCreatureIndex < kAnimalCount &&
                     activeCreatureIndex < static_cast<int>(_Creatures.size());
  if (known) {
    ApplyCell(*this, kRules[activeCreatureIndex][surface]);
    CloseSurface(*this);
  }
  if (isTriggerSurface) ShakeCamera();
}

bool Character::IsSlowedBySurface() const {
  const auto surface = static_cast<int>(currentSurface);
  if (surface < 0 || surface >= kSurfaceTypeCount || activeCreatureIndex < 0 ||
      activeCreatureIndex >= kAnimalCount)
    return false;
  return kRules[activeCreatureIndex][surface].pace == Pace::slow;
}
