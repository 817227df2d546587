// The ragdoll of a hunter's rig: the rig is animated until a racer knocks the hunter over, then its
// parts turn into loose physics bodies thrown by the blow. It can get up again by blending the
// collapsed pose back into the animation, though nothing in a race asks it to. A collapsed rig
// thrown off the track into the void leaves the physics world: once its hips fall a few metres
// below where it was knocked over with nothing under them, its parts stop being bodies and the
// rig drops on in its last pose and spin, as a whole, down to the world's floor. Only a rig does
// this, never a racer: a racer may fall towards something that is not there yet.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/race/hazards/ActiveState.h"
#include "game/race/hazards/RigidComponent.h"
#include "game/race/hazards/TransformComponent.h"

class ActiveRD : public engine::Component {
 public:
  ActiveState State = ActiveState::IsAnimated;
  engine::Ref<engine::Animator>
      m_Animator;  // the rig's controller; carries the trigger "IsStanding"
  std::string AnimationName;
  float _ragdollingEndTime = 0;  // game time at which the blend back to animation began
  static constexpr float RagdollToMecanimBlendTime = 0.5f;
  std::vector<RigidComponent> _rigidbodys;
  std::vector<TransformComponent> _transforms;
  engine::Ref<engine::GameObject> HipsTransfrom;
  engine::Ref<engine::GameObject> LeftUpperLegTransfroms;
  engine::Ref<engine::GameObject> RightUpperLegTransfroms;
  glm::vec3 _storedHipsPosition{0};           // the hips in the collapsed pose
  glm::vec3 _storedHipsPositionPrivAnim{0};   // the hips as the animation last placed them
  glm::vec3 _storedHipsPositionPrivBlend{0};  // the hips as the blend last placed them
  // How far below where it was knocked over a rig's hips must fall, with nothing under them, to
  // leave the world: deeper than a step down to a lower stretch of track, which it may still reach.
  static constexpr float OutOfWorldDepth = 5;
  float _knockedHeight = 0;  // the hips' height when the rig collapsed
  bool _outOfWorld = false;  // dropping as a whole, its parts no bodies
  glm::vec3 _dropVelocity{0};
  glm::vec3 _dropSpin{0};  // radians per second, about the hips

  // Collapses the rig and throws its parts along Direction and up; a turtle's blow also throws
  // each part to a side drawn at random.
  void RagdollIn(const glm::vec3& Direction, float Force, bool isTurtle);
  // Lets a collapsed rig get up.
  void RagdollOut();
  // Parts take part in physics (colliders on, bodies dynamic) exactly when Activate.
  void ActivateRagdollParts(bool Activate);

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;

 private:
  void GetUp();
  void BlendToAnimation();
  bool OverTheVoid(const engine::Rigidbody& hips) const;
  void Drop();
  // The height of the floor under the hips relative to the rig's root, or shiftY without a floor.
  float FloorDistance(float shiftY) const;
};
