// A javelin hunter beside a lane: it throws javelins at its racer once the racer comes close, may
// push a computer opponent into turning giant, and collapses as a ragdoll when a racer runs into
// it. The throws come from its hunting animation's events "Javelin" and "SetInitPosActive".
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/NamedOperations.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

class ActiveRD;
class Character;

class Hunter : public engine::Component, public engine::NamedOperations {
 public:
  enum class Hunting { Player = 0, Enemy1 = 1, Enemy2 = 2 };

  engine::Ref<engine::Animator> _Animator;
  Hunting _Hunting = Hunting::Player;
  engine::Ref<Character> target;
  engine::Template javelinTemplate;
  engine::Ref<engine::GameObject> initPos;  // the javelin in the hunter's hand
  engine::Ref<engine::SkinnedMeshRenderer> sm;
  std::shared_ptr<engine::Material> deadMaterial;
  engine::Ref<ActiveRD> _ActiveRD;
  float targetDistance = 0;
  bool isHunting = false;
  bool isDead = false;
  bool isTransform = false;  // the push decision for an opponent has been made

  // Throws one javelin at where the racer is now.
  void Javelin();
  // Shows the javelin in hand again.
  void SetInitPosActive();

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;
};
