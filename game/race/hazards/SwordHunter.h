// A sword hunter beside a lane: it swings its axe at a racer that comes close; only a turtle
// survives the axe and knocks the hunter over.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

class ActiveRD;
class Character;

class SwordHunter : public engine::Component {
 public:
  enum class Hunting { Player = 0, Enemy1 = 1, Enemy2 = 2 };

  engine::Ref<engine::Animator> _Animator;
  Hunting _Hunting = Hunting::Player;
  std::vector<engine::Ref<Character>> targets;
  engine::Ref<Character> target;
  engine::Ref<engine::SkinnedMeshRenderer> sm;
  std::shared_ptr<engine::Material> deadMaterial;
  engine::Ref<ActiveRD> _ActiveRD;
  float targetDistance = 0;
  bool isHunting = false;
  bool isDead = false;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  // Re-arms the attack half a second after a swing.
  engine::Routine ResetAttack();

  // The axe, found once by its place in the rig: the collapse moves the rig out of this object.
  engine::Ref<engine::BoxCollider> axe_;
};
