// What both kinds of hunter share: the choice of their racer, and what happens to a racer that
// knocks a hunter over (its body is held on the spot and made heavy while the hunter collapses,
// then let go in two steps).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"

class Character;

namespace hunters {

// A hunter knocked over collapses forward along the track, each part thrown at this speed.
inline constexpr glm::vec3 kBlowDirection{0, 0, 1};
inline constexpr float kBlowForce = 10;

// The racer a hunter attacks: 0 the player racer, 1 and 2 the opponents behind the level flow
// controller's first and second opponent upgrade managers.
engine::Ref<Character> ChooseTarget(int hunting);
// The racer behind a collider tagged "Player" or "Enemy", or nullptr for anything else.
Character* RacerOf(engine::Collider& other);
// No sideways or vertical movement, no turning, mass 10.
void HoldRacer(engine::Rigidbody& body);
// After 0.5 s only sideways movement stays frozen; after another 0.5 s the mass is 1 again.
engine::Routine ReleaseRacer(engine::Ref<engine::Rigidbody> body);

}  // namespace hunters
