// One creature of a racer: its model, its two speeds and the scale its model grows to. A racer's
// `_Creatures` holds one per `Animals` value, at the position equal to that value.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct Creatures {
  engine::Ref<engine::GameObject> animalObject;  // shown only while it is the active creature
  float defaultSpeed = 0;                        // on the surface that suits the creature
  float decreaseSpeed = 0;                       // everywhere else
  float scale = 1;                               // uniform local scale of the shown model
  int index = 0;
  std::string name;
};
