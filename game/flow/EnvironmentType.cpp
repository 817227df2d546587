/*
 * Turns environment types into names and back through one shared table.
 */
#include "game/flow/EnvironmentType.h"

#include "game/core/EnumNames.h"

namespace KALDOR {

namespace {

// Listed in the order of the enumerators' values and spelled exactly like them, "Forst" included;
// a new type needs its name at the matching position.
constexpr EnumNames<EnvironmentType, kEnvironmentTypeCount> kNames(
    {"PlainSnowWhite", "PlainDesertYellow", "PlainForestGreen", "PyramidDesertYellow",
     "MountainsCreamyPink", "TreeForestRed", "MountainsForstBlue", "MountainsForestGreen",
     "MountainsDesertYellow", "MountainsForstCyan", "PlantsForestRed", "HillsDesertYellow"});

}  // namespace

std::string_view EnvironmentTypeName(EnvironmentType type) {
  return kNames.Name(type);
}

std::optional<EnvironmentType> EnvironmentTypeFromName(std::string_view name) {
  return kNames.Find(name);
}

}  // namespace KALDOR
