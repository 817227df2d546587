// The fifteen creature models of a racer, built from primitives. Every model's root carries its
// animator (the creature parameters of the racers) and its pose; its first child "Body" is the
// skinned body mesh, wearing skin 0, with the moving parts under it. Exceptions the race relies
// on: the duck's first six children are its ducklings, each with its own animator ("Body" is
// child 6); the spider's animator sits on its first child "Body"; the snake and the spider carry a
// capsule collider on their root, switched off until the race switches it on.
#pragma once

#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/race/Animals.h"

namespace models {

// The resting height of a model's root above the racer's feet; the race moves some of them (the
// spider climbs to 0.75, the gorilla swings at 1).
float RestHeight(Animals animal);

// How a racer's models are told apart: the colour of the band every creature wears at its neck.
struct ModelStyle {
  glm::vec4 collar{1};
};

// Builds the model of one creature under holder, hidden. racer is the racer's body controller:
// the model stands still while it is "Idle".
engine::GameObject& BuildCreatureModel(Animals animal, engine::GameObject& holder,
                                       const ModelStyle& style,
                                       engine::Ref<engine::Animator> racer);

}  // namespace models
