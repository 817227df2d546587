/*
 * Runs the player's racer on top of Character. Trigger and collision callbacks set the flags for
 * climbing, falling and diving; Move reads the climb flag and the body's gravity switch each
 * physics step and turns speed into a displacement. Per-frame work is kept to update, which glides
 * the marker and times drowning. A drowning, or a fall from a wall that ends on the ground, starts
 * the OnGameOver routine, and each path flips its own flag first so that repeated reports start it
 * once.
 */
#include "game/race/Player.h"

#include <algorithm>
#include <optional>

#include "engine/services/CameraShake.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TouchPad.h"
#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/progression/UpgradeManager.h"
#include "game/race/CreatureMotion.h"
#include "game/settings/AudioManager.h"

namespace {

using namespace creature_motion;

constexpr int kSkinLevelSlots = 8;
constexpr float kMarkerTurnTime = 2;
constexpr float kMarkerBob = 0.7f;
constexpr float kMarkerBobTime = 0.75f;
constexpr float kMarkerFollow = 5;
constexpr float kDrownAfter = 0.65f;
constexpr float kSpiderLift = 0.125f;
constexpr float kBirdLift = 0.5f;
constexpr float kBirdDrift = 1;
constexpr float kSteerRate = 0.01f;
constexpr float kDiveForce = 450;
constexpr float kDiveTime = 0.15f;
constexpr float kDiveLanding = 1.5f;
// A second between two cues for the same creature: a wall or a surface reports every step.
constexpr float kWrongCreatureRepeat = 1;

constexpr float kShakeMagnitude = 5;
constexpr float kShakeRoughness = 7.5f;
constexpr float kShakeFadeOut = 0.75f;
constexpr float kRumbleMagnitude = 0.8f;
constexpr float kRumbleRoughness = 2.5f;
constexpr float kRumbleFadeIn = 0.25f;

bool BonusLevel() {
  const GameManager* flow = GameManager::Current();
  return flow && flow->isBonusLevel;
}

// The creature the segment holding this piece of track was built for: the level's segments lie
// under the level node in the order of the level's tracks. None off the placed level (the start
// and finish areas, a bonus course).
std::optional<Animals> BuiltFor(const engine::GameObject& part) {
  // Climbs from the part to the ancestor that is a direct child of the levels node; that
  // ancestor's sibling index is the track's index. A wall nested anywhere inside the third segment
  // gives index 2, so tracks[2] names the creature.
  const GameManager* flow = GameManager::Current();
  if (!flow || !flow->levels || !flow->_SequenceManager) return std::nullopt;
  const auto& levels = flow->_SequenceManager->_Levels;
  if (flow->levelManager < 0 || flow->levelManager >= static_cast<int>(levels.size()))
    return std::nullopt;
  const auto& tracks = levels[static_cast<size_t>(flow->levelManager)]._Tracks;
  const engine::Transform& row = flow->levels->transform();
  for (const engine::Transform* at = &part.transform(); at; at = at->parent()) {
    if (at->parent() != &row) continue;
    const auto index = static_cast<size_t>(at->siblingIndex());
    // A child of the levels node past the end of the track list has no creature of its own.
    if (index < tracks.size()) return tracks[index]._Animals;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

engine::Ref<Player> Player::Instance() {
  return LazyInstance(instance);
}

Player* Player::Current() {
  return LazyInstancePointer(instance);
}

void Player::start() {
  deadCounter = 0;
  const std::vector<int> levels = StoredSettings::GetIntArrayInRange(
      StoredKeys::AnimalSkinLevel, 0, kSkinLevelSlots, 0, UpgradeManager::kMaxLevel);
  // Stops at the shorter of the two lists. The level goes on both speeds, so the gap between them
  // stays: level 3 turns 10 and 4 into 13 and 7. The values are added in place, so a second run on
  // the same creatures would add the levels again.
  for (size_t i = 0; i < levels.size() && i < _Creatures.size(); ++i) {
    _Creatures[i].defaultSpeed += static_cast<float>(levels[i]);
    _Creatures[i].decreaseSpeed += static_cast<float>(levels[i]);
  }
  // The spin and the bob run on the marker's child, while update moves playerTag itself, so the
  // two movements add up instead of overwriting each other.
  if (playerTag && playerTag->transform().childCount() > 0) {
    engine::GameObject& marker = playerTag->transform().child(0).gameObject();
    engine::tween::rotateAround(marker, {0, 1, 0}, -360, kMarkerTurnTime).setLoopRestart();
    engine::tween::moveLocalY(marker, kMarkerBob, kMarkerBobTime).setLoopPingPong();
  }
  if (trunkMaterial) trunkMaterial->setColor("_Color", kTrunkOpaque);
}

void Player::update() {
  Character::update();
  const float dt = engine().time().deltaTime;
  if (playerTag) {
    engine::Transform& marker = playerTag->transform();
    const auto animal = static_cast<size_t>(currentAnimal);
    const glm::vec3 goal{0, animal < pos.size() ? pos[animal] : 0, 0};
    const glm::vec3 at = marker.localPosition();
    // Closes a share of the remaining gap each frame, 10% at 0.02 s. The cap at 1 keeps a frame
    // longer than 0.2 s from overshooting the goal.
    marker.setLocalPosition(at + (goal - at) * std::min(1.0f, kMarkerFollow * dt));
  }
  if (!startWaterTime) return;
  waterTime += dt;
  // isDrown lets this through once, though waterTime goes on growing past the limit.
  if (waterTime > kDrownAfter && !isDrown) {
    isDrown = true;
    SetAnimalBool(static_cast<Animals>(activeCreatureIndex), "Dead", true);
    startRoutine(OnGameOver());
  }
}

void Player::Move() {
  if (!rb) return;
  const GameManager* flow = GameManager::Current();
  const float dt = engine::Time::fixedDeltaTime;
  const glm::vec3 at = rb->position();
  glm::vec3 delta{0};
  // Sums the whole step in delta and moves the body once at the end. The forward part stays on
  // during a climb, so the racer keeps pressing towards the wall.
  if (flow && flow->isGameStart && !isRaceComplete && !isFall) delta.z += speed * dt;
  if (speed == 0) {
    // Stopped (at a bridge until it becomes the squirrel): the racer stays where it stopped. A
    // knock it took, landing from a bump at the bridge's foot, would otherwise slide it onto the
    // bridge, which any other creature breaks.
    const glm::vec3 v = rb->velocity();
    if (v.z != 0) rb->setVelocity({v.x, v.y, 0});
  }
  if (isClimbing) delta.y += speed * dt;
  // With gravity on, none of these lifts apply. A climbing monkey has gravity off too, but falls
  // to the default case, so the climb above is its only lift.
  if (!rb->useGravity()) {
    switch (currentAnimal) {
      case Animals::Spider:
        delta.y += speed * kSpiderLift * dt;
        break;
      case Animals::Snake:
        // Assigned, not added: the snake goes to snakeHeight in a single step, so from y 1.2 to a
        // height of 3 delta.y is 1.8.
        delta.y = snakeHeight - at.y;
        if (engine::GameObject* snake = Model(Animals::Snake))
          snake->transform().setLocalScale(glm::vec3(kCoilScale));
        break;
      case Animals::Bird:
        // Below distY the bird climbs at half its running speed, 5 units a second at speed 10;
        // from there on it rises by 1 unit a second whatever its speed.
        if (!isFall) delta.y += (at.y < distY ? speed * kBirdLift : kBirdDrift) * dt;
        break;
      default:
        break;
    }
  }
  if (delta != glm::vec3(0)) rb->move(delta);
  if (flow && flow->isBonusLevel) TouchpadHandler();
}

// Needs rb to be set; Move checks it before calling here.
void Player::TouchpadHandler() {
  h = engine::ui::TouchPad::getAxis("Horizontal");
  const float t = std::clamp(kSteerRate * engine::Time::fixedDeltaTime, 0.0f, 1.0f);
  const glm::vec3 reach = transform().right() * h * sensitivity;
  if (reach != glm::vec3(0)) rb->move(reach * t);
}

// Removing comes first, so with both flags set the old shakes are replaced by the new one. Without
// invokeShake, and on bonus courses even with it, the result is a single fading shake; otherwise
// it is the rumble, which has a fade-in only.
void Player::OnShakeCamera(bool stopShake, bool invokeShake) {
  auto& shakes = engine().system<engine::CameraShake>();
  if (stopShake) shakes.removeAll();
  if (!invokeShake || BonusLevel()) {
    shakes.shakeOnce(kShakeMagnitude, kShakeRoughness, 0, kShakeFadeOut);
  } else {
    shakes.startShake(kRumbleMagnitude, kRumbleRoughness, kRumbleFadeIn);
  }
}

void Player::HideHints() {
  if (handImage) handImage->gameObject().setActive(false);
  if (huntingText) huntingText->gameObject().setActive(false);
}

void Player::onTriggerEnter(engine::Collider& other) {
  Character::onTriggerEnter(other);
  if (other.compareTag("Climb")) {
    // The first of these triggers ends the climb for good as far as onCollisionStay goes: once
    // isCollisionExit is set, it ignores walls.
    if (!isCollisionExit) {
      isCollisionExit = true;
      LeaveWall();
    }
  } else if (other.compareTag("BonusFinishLine")) {
    if (!isTriggerBonusLine) CrossBonusFinishLine();
  } else if (other.compareTag("DiveShark")) {
    // Stays set until LandShark ends, 0.15 + 1.5 = 1.65 s later, so further dive triggers in that
    // time add no second push.
    if (!isDiveShark) {
      isDiveShark = true;
      if (rb) rb->addForce(glm::vec3(0, 1, 0) * kDiveForce);
      SetAnimalBool(Animals::Shark, "Dive", true);
      startRoutine(LandShark());
    }
  } else if (other.compareTag("Air")) {
    snakeHeight = transform().position().y > kHighGround ? kSnakeHighHeight : kSnakeLowHeight;
  }
}

void Player::CrossBonusFinishLine() {
  // Set before anything else, as onTriggerEnter tests it to run this once per race. Each manager
  // below may be absent, and its step is then skipped.
  isTriggerBonusLine = true;
  if (_Animator) _Animator->setBool("Idle", true);
  if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->isLevelComplete = true;
  hud::ReportBonusEnd();
  if (const engine::Ref<Wallet> wallet = Wallet::Instance()) wallet->Save();
  if (const engine::Ref<AudioManager> audio = AudioManager::Instance())
    audio->Play("LevelComplete");
}

engine::Routine Player::LandShark() {
  co_await engine::WaitForSeconds{kDiveTime};
  SetAnimalBool(Animals::Shark, "Dive", false);
  co_await engine::WaitForSeconds{kDiveLanding};
  if (transformParticle) transformParticle->play();
  if (transformInWaterParticles) transformInWaterParticles->play();
  isDiveShark = false;
}

void Player::onCollisionStay(const engine::Collision& collision) {
  // Contacts are reported every step, so each branch changes the state that led to it. The monkey
  // takes hold once; any other creature on the wall during a climb lets go and is marked as
  // falling, and ground contact then ends the run. Becoming the monkey again while still touching
  // the wall clears the fall in time.
  Character::onCollisionStay(collision);
  if (collision.compareTag("Climb") && !isCollisionExit) {
    if (currentAnimal == Animals::Monkey) {
      if (!isClimbing) {
        isClimbing = true;
        if (rb) {
          // The monkey holds on: a fall it was in ends here, and the climb alone lifts it.
          rb->setUseGravity(false);
          rb->setVelocity(rb->velocity() * glm::vec3(1, 0, 1));
        }
        if (monkeyAnimator) monkeyAnimator->setBool("Climbing", true);
        isFalling = false;
      }
    } else if (isClimbing) {
      LeaveWall();
      isFalling = true;
    } else {
      ShowWrongCreature(collision.gameObject());
    }
  } else if (collision.compareTag("Ground") && isFalling) {
    // Cleared before the routine starts, or the next step's ground contact would start another.
    isFalling = false;
    isClimbFall = true;
    startRoutine(OnGameOver());
  }
}

void Player::LeaveWall() {
  isClimbing = false;
  if (rb) rb->setUseGravity(true);
  if (monkeyAnimator) monkeyAnimator->setBool("Climbing", false);
  if (engine::GameObject* monkey = Model(Animals::Monkey))
    monkey->transform().setLocalEulerAngles({0, 0, 0});
}

void Player::ShowWrongCreature(const engine::GameObject& part) {
  const auto active = static_cast<Animals>(activeCreatureIndex);
  const std::optional<Animals> segment = BuiltFor(part);
  // A part outside the placed segments, or in one built for the active creature, gives no cue.
  if (!segment || *segment == active) return;
  const float now = engine().time().time;
  // Only the same creature is held back: after a cue at 10.0 s, one at 10.9 s is dropped and one
  // at 11.0 s shows, while another creature is cued at once. A negative time means there has been
  // no cue yet.
  if (wrongCreatureCued_ == active && wrongCreatureCueAt_ >= 0 &&
      now - wrongCreatureCueAt_ < kWrongCreatureRepeat)
    return;
  wrongCreatureCued_ = active;
  wrongCreatureCueAt_ = now;
  if (wrongCreaturePuff) wrongCreaturePuff->play();
  hud::MarkWrongCreature(active);
}
