// A javelin hunter beside a lane: it throws javelins at its racer once the racer comes close, and
// collapses as a ragdoll when a racer runs into it.
#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"

class ActiveRD;
class Character;

class Hunter : public engine::Component {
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
};
