/*
 * Translates surfaces to member names and collider tags and back, through one table for each
 * spelling.
 */
#include "game/race/SurfaceType.h"

#include "game/core/EnumNames.h"

namespace {

// An entry's place is its enum value, so "ice" is entry 3. Both tables must keep the enum's order
// and grow together with kSurfaceTypeCount.
constexpr EnumNames<SurfaceType, kSurfaceTypeCount> kNames({"ground", "water", "air", "ice", "tree",
                                                            "desert", "mud", "trunk", "turtle"});
constexpr EnumNames<SurfaceType, kSurfaceTypeCount> kTags({"Ground", "Water", "Air", "Ice", "Tree",
                                                           "Desert", "Mud", "Trunk", "Turtle"});

}  // namespace

std::string_view SurfaceTypeName(SurfaceType surface) {
  return kNames.Name(surface);
}

std::optional<SurfaceType> SurfaceTypeFromName(std::string_view name) {
  return kNames.Find(name);
}

std::string_view SurfaceTag(SurfaceType surface) {
  return kTags.Name(surface);
}

std::optional<SurfaceType> SurfaceFromTag(std::string_view tag) {
  return kTags.Find(tag);
}
