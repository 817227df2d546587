// The racer component: one runner of a race, the player's or an opponent's. It carries a model per
// creature and shows one at a time; turning into another creature (the transformation) is the
// central move of the game. `Player` and `Enemy` derive from it. Its operations live in several
// files by concern: the transformation and the frame (Character.cpp), the surface rules
// (CharacterSurface.cpp), the track contacts (CharacterContacts.cpp), the special moves
// (CharacterMoves.cpp) and falling and revive (CharacterDeath.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/flow/FinishEvent.h"
#include "game/race/Animals.h"
#include "game/race/CharacterType.h"
#include "game/race/Creatures.h"
#include "game/race/SurfaceType.h"

class UpgradeManager;

class Character : public engine::Component {
 public:
  engine::Ref<engine::Animator> _Animator;       // the body controller; carries "Idle"
  engine::Ref<engine::Animator> monkeyAnimator;  // carries "Climbing"
  CharacterType _CharacterType = CharacterType::player;
  std::vector<Creatures> _Creatures;            // indexed by Animals value
  engine::Ref<UpgradeManager> _UpgradeManager;  // an opponent's upgrade levels
  int activeCreatureIndex = 0;
  int previousIndex = 0;
  Animals currentAnimal = Animals::Leopard;  // whose speed the surface rules last applied
  SurfaceType currentSurface = SurfaceType::ground;
  bool isDead = false;
  bool isDrown = false;
  bool isClimbFall = false;
  bool isFall = false;
  bool isRaceComplete = false;
  bool isShake = false;  // the sustained elephant shake is running
  bool isBranchCollided = false;
  bool isSnakeOnPath = false;
  int multiply = -1;  // side of the penguin's next slide swing
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::GameObject> respawn;
  engine::Ref<engine::GameObject> playerTag;     // the marker above the player racer
  engine::Ref<engine::GameObject> snakeAirPath;  // the pole the snake coils around
  float speed = 0;
  bool startWaterTime = false;
  engine::Ref<engine::ParticleSystem> transformParticle;
  engine::Ref<engine::ParticleSystem> transformInWaterParticles;
  engine::Ref<engine::ParticleSystem> penguinIceEffect;
  engine::Ref<engine::ParticleSystem> penguinWaterEffect;
  float waterTime = 0;
  engine::Ref<engine::ParticleSystem> mudParticles;
  engine::Ref<engine::BoxCollider> trunkPath;  // walkable surface of the current trunk bridge
  std::vector<engine::Ref<engine::Rigidbody>> trunksRB;
  std::shared_ptr<engine::Material> trunkMaterial;
  engine::Template trunkTemplate;
  engine::Ref<engine::GameObject> currentTrunk;
  bool isTrunkFall = false;
  bool isTurtleDead = false;

  // One physics step of movement.
  virtual void Move() = 0;

  // Transformation.
  void OnChangeCreatrue(const std::string& name);
  void OnTransformAnimate(engine::GameObject& model, float scale);
  void ShakeCamera();
  void OnTapToStart();
  void CharacterOnGameFinish();

  // Surface rules (CharacterSurface.cpp).
  void OnChangeSurface(bool isTriggerSurface);
  // Whether the rules give the active creature its slow speed on the current surface.
  bool IsSlowedBySurface() const;

  // Special moves (CharacterMoves.cpp).
  // A height tween of the snake's or the spider's model; the direction is not used.
  void OnMoveSnake(bool isUpDirection, engine::GameObject& model, float amount, float delay);
  void AnimatePenguine();
  void StopAnimatePenguine();
  void AnimateTurtle(bool isRotate);
  engine::Routine TurtleDelaySpeed();
  engine::Routine AnimateDucks(bool isStart);
  void SharkTutorial();

  // Track contacts (CharacterContacts.cpp).
  void onTriggerEnter(engine::Collider& other) override;
  // The player racer's; an opponent replaces it with its own.
  void onTriggerExit(engine::Collider& other) override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onCollisionStay(const engine::Collision& collision) override;
  // Hit, fallen or drowned: the pose of the active creature.
  void DeadPose();
  void OnDestroyBranch(engine::Transform& branch);
  engine::Routine DeactiveBranch(engine::Ref<engine::GameObject> piece);
  void DestroyTrunk();
  engine::Routine DelayEnableBoxCollider(engine::Ref<engine::BoxCollider> catcher);

  // Falling, death and revive (CharacterDeath.cpp).
  engine::Routine OnDeadAnimal();
  engine::Routine OnGameOver();
  void OnRespawnPlayer();
  void OnRewardContinueGame();
  void DecreaseSlider(float value);
  void CounterDown(float value);

  // The model of the active creature.
  engine::GameObject* ActiveModel() const;
  // The model of a creature, or nullptr when the racer has none.
  engine::GameObject* Model(Animals animal) const;
  // A creature's animation controller: on its model, or on the model's first child (the spider).
  engine::Animator* Controller(Animals animal) const;
  void SetAnimalBool(Animals animal, std::string_view parameter, bool value);

  void awake() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;

 protected:
  // Restarts the snake's slither from one side.
  void SlitherSnake(engine::GameObject& snake);

 private:
  void Unsubscribe();
  // Stops the race and opens the continue offer with its countdown.
  void StopAndOffer();
  // Puts the racer's body there, at rest.
  void PlaceAt(const glm::vec3& position);
  // An opponent's way back from a gap: at the respawn point, as the level's flier.
  void ClimbOutOfGap();
  // Back on its feet after a javelin hit.
  void ClearJavelinPose();
  // Steps of the track contacts (CharacterContacts.cpp).
  void EnterGap(engine::GameObject& trigger);
  void EnterWater();
  void EnterGround();
  void CrossFinishLine();
  void EnterTrunk(engine::GameObject& trigger);
  void HitByJavelin(engine::GameObject& javelin);
  // The "Branch" rule: a bull or an elephant breaks it.
  void BreakBranch(const engine::Collision& collision);
  // The recovery of an opponent, the death sequence of the player racer.
  void StartDeath();

  FinishEvent::Token finishToken_ = 0;
};
