// Poses a creature model from its animator: the body as a whole (lying on its side when dead,
// sunk when swimming, pitched when diving) and parts that swing on a cycle (legs, wings, tails,
// arms), blended over a few frames when the state changes. Gait motions rest while the racer's
// body controller stands "Idle".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

class CreaturePose : public engine::Component {
 public:
  // Where the body stands in one state, relative to its rest pose.
  struct BodyPose {
    glm::vec3 offset{0};
    glm::vec3 euler{0};  // degrees
    float bob = 0;       // height of the hop at each step of the cycle
  };

  // Binds the pose to the model's animator and to the racer's body controller (may be absent).
  void Bind(engine::Animator& animator, engine::Ref<engine::Animator> racer,
            engine::GameObject& body);
  // Leaves the parts alone while this animator is switched off (a hunter's rig gone limp). A rig
  // also places what play reads (ragdoll parts, a weapon in the hand); a pose without one (a
  // racer's creature) is only seen, and is left alone while nothing is drawn.
  void PauseWhenOff(engine::Ref<engine::Animator> rig) { rig_ = std::move(rig); }
  void SetBody(const std::string& state, const BodyPose& pose);
  // While in one of the states, turns part about its local axis by base + degrees * sin(cycle +
  // phase), the cycle being one loop of the state's clip (phase in turns).
  void Swing(std::initializer_list<const char*> states, engine::GameObject& part,
             const glm::vec3& axis, float base, float degrees, float phase = 0);
  // While in one of the states, shrinks part away (a turtle in its shell).
  void Tuck(std::initializer_list<const char*> states, engine::GameObject& part);

 private:
  struct Motion {
    int state;
    glm::vec3 axis;
    float base;
    float degrees;
    float phase;
  };
  struct Moved {
    engine::Ref<engine::GameObject> part;
    glm::quat rest;
    glm::vec3 restScale;
    std::vector<Motion> motions;
    std::vector<int> tucked;
  };

  int State(std::string_view name);
  Moved& Entry(engine::GameObject& part);
  // Whether the parts are posed this frame (see PauseWhenOff); Apply blends on only then.
  bool Moves() const;
  void Apply(const engine::AnimatorPose& pose);

  engine::Ref<engine::Animator> racer_;
  engine::Ref<engine::Animator> rig_;
  engine::Ref<engine::GameObject> body_;
  glm::vec3 bodyRest_{0};
  glm::quat bodyRestRotation_{1, 0, 0, 0};
  std::vector<std::string> states_;
  std::vector<BodyPose> bodies_;
  std::vector<float> weights_;
  float moving_ = 0;
  // The body's turn for the last blend of state turns (Euler degrees), before and after the
  // normalising the transform does when it is set; worked out again after each Bind.
  bool bodyTurnKnown_ = false;
  glm::vec3 bodyEuler_{0};
  glm::quat bodyTurn_{1, 0, 0, 0};
  glm::quat bodyTurnStored_{1, 0, 0, 0};
  std::vector<Moved> moved_;
};
