// The twelve colour schemes and side sceneries a level can be dressed in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace KALDOR {

enum class EnvironmentType : std::int32_t {
  PlainSnowWhite = 0,
  PlainDesertYellow = 1,
  PlainForestGreen = 2,
  PyramidDesertYellow = 3,
  MountainsCreamyPink = 4,
  TreeForestRed = 5,
  MountainsForstBlue = 6,
  MountainsForestGreen = 7,
  MountainsDesertYellow = 8,
  MountainsForstCyan = 9,
  PlantsForestRed = 10,
  HillsDesertYellow = 11,
};

inline constexpr int kEnvironmentTypeCount = 12;

std::string_view EnvironmentTypeName(EnvironmentType type);
std::optional<EnvironmentType> EnvironmentTypeFromName(std::string_view name);

}  // namespace KALDOR
