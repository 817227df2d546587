// The track contacts of a racer: the surface triggers and the finish of the player racer, and the
// hazards both kinds of racer meet: trunk bridges, axes, branches, gaps and javelins.
#include "game/race/Character.h"

#include <string_view>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/HudLink.h"
#include "game/race/CreatureMotion.h"
#include "game/race/MainCamera.h"
#include "game/race/Player.h"
#include "game/race/hazards/LevelFinishManager.h"

namespace {

using namespace creature_motion;

// Seconds for the spider's height and tilt tweens, both going up at a gap and coming back down on
// the ground.
constexpr float kSpiderTurnTime = 1;
constexpr float kBirdClimb = 3;
constexpr float kGorillaGroundMarker = 2.1f;
// Children of a trunk trigger from this index on are searched for loose pieces. With six children,
// indices 4 and 5 are looked at; child 0 serves as the respawn point instead.
constexpr int kFirstTrunkPiece = 4;
// The place is compared for equality with this, so places 1 and 2 win and place 3 loses.
constexpr int kLastPlace = 3;
constexpr float kJavelinLifetime = 5;
constexpr float kTrunkBlast = 250;
constexpr float kTrunkBlastRadius = 150;
constexpr int kBranchLiftMin = 200;
constexpr int kBranchLiftMax = 300;
constexpr int kBranchPushMin = 350;
constexpr int kBranchPushMax = 500;

void Stop(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->stop();
}

void Play(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->play();
}

// The player racer's cue that its creature is wrong where part slows or blocks it.
void CueWrongCreature(const Character& racer, const engine::GameObject& part) {
  if (racer._CharacterType != CharacterType::player) return;
  if (const engine::Ref<Player> player = Player::Instance()) player->ShowWrongCreature(part);
}

// Writes into the player's `pos` table, indexed by the Animals value, so the table must be long
// enough to hold the gorilla's slot. Does nothing while no player exists.
void SetGorillaMarker(float height) {
  if (const engine::Ref<Player> player = Player::Instance())
    player->pos[static_cast<size_t>(Animals::Gorilla)] = height;
}

void EnableCapsule(engine::GameObject* model, bool enabled) {
  if (!model) return;
  if (auto* capsule = model->getComponent<engine::CapsuleCollider>()) capsule->setEnabled(enabled);
}

}  // namespace

// The model's own controller wins over the child's, and only the first child is tried, not deeper
// ones. The result is nullptr when the racer lacks the creature or neither object has a
// controller, so callers must test it.
engine::Animator* Character::Controller(Animals animal) const {
  engine::GameObject* model = Model(animal);
  if (!model) return nullptr;
  if (auto* own = model->getComponent<engine::Animator>()) return own;
  if (model->transform().childCount() == 0) return nullptr;
  return model->transform().child(0).gameObject().getComponent<engine::Animator>();
}

// A racer without this creature is silently skipped. That lets the surface handlers set penguin
// and gorilla flags without first asking which creatures the racer carries.
void Character::SetAnimalBool(Animals animal, std::string_view parameter, bool value) {
  if (engine::Animator* controller = Controller(animal)) controller->setBool(parameter, value);
}

// The snake is stopped by cancelling its tweens and gets no "Dead" flag here; the other creatures
// are posed through their controllers.
void Character::DeadPose() {
  if (currentAnimal == Animals::Snake) {
    if (engine::GameObject* snake = Model(Animals::Snake)) engine::tween::cancelAll(*snake);
    return;
  }
  SetAnimalBool(currentAnimal == Animals::Spider ? Animals::Spider
                                                 : static_cast<Animals>(activeCreatureIndex),
                "Dead", true);
}

// A surface takes effect when the racer leaves its trigger, not when it enters. Bonus levels skip
// all of it.
void Character::onTriggerExit(engine::Collider& other) {
  const engine::Ref<GameManager> flow = GameManager::Instance();
  if (flow && flow->isBonusLevel) return;
  // The water clock is reset on each exit, whatever the tag. This must stay ahead of the tag
  // tests, because EnterWater may start the clock again within the same call.
  startWaterTime = false;
  waterTime = 0;

  const std::string_view tag = other.tag();
  engine::GameObject& trigger = other.gameObject();
  if (tag == "Desert") {
    currentSurface = SurfaceType::desert;
  } else if (tag == "Turtle") {
    currentSurface = SurfaceType::turtle;
    AnimateTurtle(true);
  } else if (tag == "Mud") {
    Play(mudParticles);
    currentSurface = SurfaceType::mud;
  } else if (tag == "Trunk") {
    currentSurface = SurfaceType::trunk;
    if (trunkMaterial) trunkMaterial->setColor("_Color", kTrunkSeeThrough);
  } else if (tag == "Air") {
    EnterGap(trigger);
  } else if (tag == "Respawn") {
    // The latest point passed replaces the one before; RespawnPlace reads its height and its z.
    respawn = trigger;
  } else if (tag == "Ice") {
    currentSurface = SurfaceType::ice;
    // The run flag goes off before the slide starts. AnimatePenguine then keeps restarting itself
    // until StopAnimatePenguine, called from EnterGround, cancels it.
    SetAnimalBool(Animals::Penguin, "Running", false);
    Play(penguinIceEffect);
    Stop(penguinWaterEffect);
    AnimatePenguine();
  } else if (tag == "Water") {
    EnterWater();
  } else if (tag == "Ground") {
    EnterGround();
  } else if (tag == "Tree") {
    currentSurface = SurfaceType::tree;
    // The gorilla is posed here whichever creature is active; EnterGround brings it back to
    // walking height.
    if (engine::GameObject* gorilla = Model(Animals::Gorilla))
      engine::tween::moveLocalY(*gorilla, kGorillaSwingHeight, kGorillaMoveTime);
    SetAnimalBool(Animals::Gorilla, "Swing", true);
    SetGorillaMarker(kGorillaTreeMarker);
  } else if (tag == "FinishLine") {
    CrossFinishLine();
  }
  // The rules depend on `currentSurface`, so they run after the branches above have set it.
  // Leaving a "Hunter" or "Axe" trigger says nothing about the surface and must not reapply
  // speeds. Tags that change no surface, such as "Respawn", still rerun the rules for the surface
  // already in force.
  if (tag != "Hunter" && tag != "Axe") {
    OnChangeSurface(false);
    if (IsSlowedBySurface()) CueWrongCreature(*this, trigger);
  }
}

void Character::EnterGap(engine::GameObject& trigger) {
  currentSurface = SurfaceType::air;
  isSnakeOnPath = true;
  // A trigger without children keeps the pole from the previous gap.
  if (trigger.transform().childCount() > 0)
    snakeAirPath = trigger.transform().child(0).gameObject();
  if (engine::GameObject* spider = Model(Animals::Spider)) {
    engine::tween::moveLocalY(*spider, kSpiderClimbHeight, kSpiderTurnTime);
    engine::tween::rotateLocalZ(*spider, kSpiderClimbAngle, kSpiderTurnTime);
  }
  // Sets the player's `distY` to its present height plus 3: entering the gap at height 2 gives 5.
  if (const engine::Ref<Player> player = Player::Instance())
    player->distY = player->transform().position().y + kBirdClimb;
  Stop(penguinIceEffect);
  Stop(penguinWaterEffect);
}

void Character::EnterWater() {
  currentSurface = SurfaceType::water;
  EnableCapsule(Model(Animals::Snake), false);
  SetAnimalBool(Animals::Penguin, "Swimming", true);
  startRoutine(AnimateDucks(true));
  Stop(penguinIceEffect);
  Play(penguinWaterEffect);
  // The clock runs for every creature but the shark and the penguin, the duck included; OnGameOver
  // later spares a duck that is still one. For a shark or a penguin the clock stays off, as
  // onTriggerExit has just cleared it.
  if (activeCreatureIndex != static_cast<int>(Animals::Shark) &&
      activeCreatureIndex != static_cast<int>(Animals::Penguin)) {
    startWaterTime = true;
    SharkTutorial();
  }
}

// Undoes the poses of several surfaces at once, since nothing here tells which one the racer comes
// from. The calls are made even when their creature is not the active one; AnimateTurtle ignores
// the request unless the racer is a turtle.
void Character::EnterGround() {
  AnimateTurtle(false);
  Stop(mudParticles);
  currentSurface = SurfaceType::ground;
  engine::GameObject* snake = Model(Animals::Snake);
  // Runs only once a gap has supplied a pole. The snake's capsule comes back on, its slither
  // restarts and its model returns to local height 0.
  if (snakeAirPath && snake) {
    EnableCapsule(snake, true);
    SlitherSnake(*snake);
    isSnakeOnPath = false;
    OnMoveSnake(false, *snake, 0, kSnakeHeightDelay);
  }
  if (engine::GameObject* spider = Model(Animals::Spider)) {
    engine::tween::moveLocalY(*spider, kSpiderGroundHeight, kSpiderTurnTime);
    engine::tween::rotateLocalZ(*spider, 0, kSpiderTurnTime);
  }
  SetGorillaMarker(kGorillaGroundMarker);
  SetAnimalBool(Animals::Penguin, "Running", true);
  SetAnimalBool(Animals::Penguin, "Swimming", false);
  startRoutine(AnimateDucks(false));
  Stop(penguinIceEffect);
  Stop(penguinWaterEffect);
  // The slide renews itself on completion, so without this the penguin would go on swinging on
  // plain ground.
  StopAnimatePenguine();
  if (engine::GameObject* gorilla = Model(Animals::Gorilla))
    engine::tween::moveLocalY(*gorilla, kGorillaWalkHeight, kGorillaMoveTime);
  SetAnimalBool(Animals::Gorilla, "Swing", false);
}

// The place is the shared counter after this racer's own increment: a counter at 1 becomes 2, a
// win in second place. With no finish manager the place is taken as 1.
void Character::CrossFinishLine() {
  const engine::Ref<LevelFinishManager> finish = LevelFinishManager::Instance();
  if (finish) finish->positionCounter += 1;
  if (currentAnimal != Animals::Leopard) OnChangeCreatrue("Leopard");
  if (_Animator) _Animator->setBool("Idle", true);
  // The result is reported once per racer; a further crossing stops here.
  if (isRaceComplete) return;

  const int place = finish ? finish->positionCounter : 1;
  const bool won = place != kLastPlace;
  const engine::Ref<Player> player = Player::Instance();
  // A win other than first place overwrites `deadCounter` with 1, while first place and a loss
  // leave it as it was.
  if (won && place != 1 && player) player->deadCounter = 1;
  isRaceComplete = true;
  if (playerTag) playerTag->setActive(false);

  hud::ReportRaceEnd(won);
  if (const engine::Ref<GameManager> flow = GameManager::Instance()) flow->isLevelComplete = true;
  if (const engine::Ref<MainCamera> camera = MainCamera::Instance()) camera->OnAnimateCamera();
}

void Character::onTriggerEnter(engine::Collider& other) {
  if (other.compareTag("Trunk")) {
    EnterTrunk(other.gameObject());
  } else if (other.compareTag("Axe")) {
    // A turtle returns before the collider is switched off, so the axe stays active for others.
    // For the rest the collider goes off even when they are already dead, and this axe cannot hit
    // again.
    if (currentAnimal == Animals::Turtle) return;
    other.setEnabled(false);
    if (isDead) return;
    isDead = true;
    // OnRespawnPlayer tests this flag first, so a revive after an axe brings the racer back as a
    // turtle whatever it was when hit.
    isTurtleDead = true;
    speed = 0;
    DeadPose();
    StartDeath();
  }
}

void Character::EnterTrunk(engine::GameObject& trigger) {
  currentTrunk = trigger;
  // Only a squirrel keeps its speed; others stop at the trunk, but the trunk is still recorded
  // below for a later break or revive.
  if (currentAnimal != Animals::Squirrel) {
    speed = 0;
    CueWrongCreature(*this, trigger);
  }
  engine::Transform& t = trigger.transform();
  // The walkable surface is the first child of the bridge, the trigger's parent, whereas the
  // respawn point is the first child of the trigger itself. An opponent takes neither.
  if (_CharacterType == CharacterType::player) {
    if (engine::Transform* bridge = t.parent(); bridge && bridge->childCount() > 0)
      trunkPath = bridge->child(0).gameObject().getComponent<engine::BoxCollider>();
    if (t.childCount() > 0) respawn = t.child(0).gameObject();
  }
  // Appends to the pieces already gathered; children without a rigid body are passed over.
  for (int i = kFirstTrunkPiece; i < t.childCount(); ++i)
    if (auto* piece = t.child(i).gameObject().getComponent<engine::Rigidbody>())
      trunksRB.emplace_back(piece);
}

void Character::StartDeath() {
  if (_CharacterType == CharacterType::enemy) {
    startRoutine(OnDeadAnimal());
  } else {
    startRoutine(OnGameOver());
  }
}

void Character::onCollisionEnter(const engine::Collision& collision) {
  if (collision.compareTag("Branch")) {
    BreakBranch(collision);
  } else if (collision.compareTag("Air")) {
    auto* catcher = collision.gameObject().getComponent<engine::BoxCollider>();
    // The catcher goes off so that the same fall is not reported again; DelayEnableBoxCollider
    // puts it back after two seconds. That routine also sets `isFall` before its first wait, while
    // OnGameOver reads it only after waiting.
    if (catcher) catcher->setEnabled(false);
    startRoutine(OnGameOver());
    startRoutine(DelayEnableBoxCollider(catcher));
    if (const engine::Ref<Player> player = Player::Instance()) player->deadCounter += 1;
  } else if (collision.compareTag("Javelin")) {
    HitByJavelin(collision.gameObject());
  }
}

void Character::onCollisionStay(const engine::Collision& collision) {
  // A racer that ran into a branch as the wrong creature stays pressed against it; turned into a
  // giant there, it breaks the branch as if it had just run into it.
  if (collision.compareTag("Branch")) BreakBranch(collision);
}

void Character::BreakBranch(const engine::Collision& collision) {
  // Enter and stay both lead here, so a pressed racer calls this repeatedly. `isBranchCollided`
  // lets only the first call break the branch; DeactiveBranch clears it a second later, when the
  // branch's box is already off.
  const bool giant = currentAnimal == Animals::Bull || currentAnimal == Animals::Elephant;
  if (!giant) {
    CueWrongCreature(*this, collision.gameObject());
  } else if (!isBranchCollided) {
    isBranchCollided = true;
    OnDestroyBranch(collision.transform());
  }
}

// The javelin is spent whoever it hits: its box goes off, physics takes over and it is destroyed
// five seconds later. Only then is the racer looked at, and a dead one, an elephant or a bull
// comes away unharmed.
void Character::HitByJavelin(engine::GameObject& javelin) {
  if (auto* box = javelin.getComponent<engine::BoxCollider>()) box->setEnabled(false);
  if (auto* body = javelin.getComponent<engine::Rigidbody>()) body->setIsKinematic(false);
  // A tween left running would keep driving the javelin against the physics just switched on.
  engine::tween::cancelAll(javelin);
  engine().destroy(javelin, kJavelinLifetime);
  if (isDead || currentAnimal == Animals::Elephant || currentAnimal == Animals::Bull) return;
  isDead = true;
  speed = 0;
  DeadPose();
  if (_CharacterType == CharacterType::enemy) {
    startRoutine(OnDeadAnimal());
    return;
  }
  startRoutine(OnGameOver());
  // Holds the struck player in place until OnRewardContinueGame puts the normal constraints back.
  if (rb) rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
}

// The branch's own box goes off first to let the racer through, then each child becomes a free
// piece. Lift and push are drawn per piece so that they scatter, and the forward push (350 to 500)
// always outweighs the lift (200 to 300).
void Character::OnDestroyBranch(engine::Transform& branch) {
  if (auto* box = branch.gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
  engine::Random& random = engine().random();
  for (engine::Transform* child : branch.children()) {
    engine::GameObject& piece = child->gameObject();
    if (auto* mesh = piece.getComponent<engine::MeshCollider>()) mesh->setEnabled(true);
    if (auto* body = piece.getComponent<engine::Rigidbody>()) {
      body->setConstraints(engine::RigidbodyConstraints::None);
      const float lift = static_cast<float>(random.range(kBranchLiftMin, kBranchLiftMax));
      const float push = static_cast<float>(random.range(kBranchPushMin, kBranchPushMax));
      body->addForce(glm::vec3(0, 1, 0) * lift);
      body->addForce(glm::vec3(0, 0, 1) * push);
    }
    startRoutine(DeactiveBranch(piece));
  }
}

// The waits add up: the flag clears at 1 s, the piece stops colliding at 4 s and is hidden at 5 s.
// The piece is tested after each long wait because it may have been destroyed meanwhile.
engine::Routine Character::DeactiveBranch(engine::Ref<engine::GameObject> piece) {
  co_await engine::WaitForSeconds{1};
  isBranchCollided = false;
  co_await engine::WaitForSeconds{3};
  if (piece)
    if (auto* mesh = piece->getComponent<engine::MeshCollider>()) mesh->setEnabled(false);
  co_await engine::WaitForSeconds{1};
  if (piece) piece->setActive(false);
}

// The blast is centred on the racer. Each piece must stop being kinematic first, as a kinematic
// body ignores forces. Pieces whose bridge is gone are skipped, and the walkable surface goes
// last.
void Character::DestroyTrunk() {
  const glm::vec3 centre = transform().position();
  for (const engine::Ref<engine::Rigidbody>& piece : trunksRB) {
    if (!piece) continue;
    piece->setIsKinematic(false);
    piece->addExplosionForce(kTrunkBlast, centre, kTrunkBlastRadius);
  }
  if (trunkPath) trunkPath->setEnabled(false);
}

engine::Routine Character::DelayEnableBoxCollider(engine::Ref<engine::BoxCollider> catcher) {
  isFall = true;
  SetAnimalBool(static_cast<Animals>(activeCreatureIndex), "Dead", true);
  co_await engine::WaitForSeconds{2};
  if (catcher) catcher->setEnabled(true);
}
