// The nine surfaces of track segments. Each surface has the collider tag of its segments' trigger
// volumes ("Ground", "Water", ...); a racer enters the surface when it leaves such a volume.
#pragma once

#include <optional>
#include <string_view>

enum class SurfaceType : int {
  ground = 0,
  water = 1,
  air = 2,
  ice = 3,
  tree = 4,
  desert = 5,
  mud = 6,
  trunk = 7,
  turtle = 8,
};

inline constexpr int kSurfaceTypeCount = 9;

// Member names: "ground" ... "turtle"; an empty text for a value outside the table.
std::string_view SurfaceTypeName(SurfaceType surface);
std::optional<SurfaceType> SurfaceTypeFromName(std::string_view name);

// Collider tags: "Ground" ... "Turtle".
std::string_view SurfaceTag(SurfaceType surface);
std::optional<SurfaceType> SurfaceFromTag(std::string_view tag);
