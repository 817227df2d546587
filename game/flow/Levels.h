// One level of a sequence: its segments from first to last, its colour scheme and the creature
// whose unlock progress the result screen advances after it.
#pragma once

#include <string>
#include <vector>

#include "game/flow/EnvironmentType.h"
#include "game/flow/Tracks.h"
#include "game/race/Animals.h"

namespace KALDOR {

struct Levels {
  std::string name;  // a label for the authors; the game does not read it
  std::vector<Tracks> _Tracks;
  EnvironmentType _EnvironmentType = EnvironmentType::PlainSnowWhite;
  Animals animalToUnlock = Animals::Leopard;

  bool operator==(const Levels&) const = default;
};

}  // namespace KALDOR
