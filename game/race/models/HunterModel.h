// The hunters' rigs, built at the layout node that carries the hunter: child 0 "Body" is the body
// mesh (it follows the chest), child 1 "Rig" is the rig root with its animator ("IsStanding") and
// the limbs, each with a kinematic body, a collider switched off and a joint to the part above,
// ready to fall as a ragdoll. The javelin in the right hand, or the axe (tagged "Axe", reached
// from the hunter by the child indices 1, 2, 0, 0, 2, 0, 0, 0, 0), is the grip's first child.
// The hunter's own animator ("Hunting"; the sword hunter's also "Attack") sits on the node.
#pragma once

#include "engine/core/GameObject.h"

namespace models {

enum class HunterKind { javelin, sword };

void BuildHunterModel(engine::GameObject& node, HunterKind kind);

// The javelin or axe in the hunter's hand, or nullptr when the node has no rig.
engine::GameObject* HunterWeapon(engine::GameObject& node);
// The hips of the rig, or nullptr.
engine::GameObject* HunterHips(engine::GameObject& node);

}  // namespace models
