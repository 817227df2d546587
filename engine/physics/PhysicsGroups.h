// The collision groups of the physics world's objects, shared by the files that place objects in
// Bullet and the queries.
#pragma once

namespace engine::physics_groups {

// Collision groups. Solid colliders meet when at least one of them is on a dynamic body; a trigger
// reports an overlap when at least one side has a body, dynamic or kinematic. Queries see all.
enum Group : int {
  staticSolid = 1 << 6,
  staticTrigger = 1 << 7,
  kinematicSolid = 1 << 8,
  kinematicTrigger = 1 << 9,
  dynamicSolid = 1 << 10,
  dynamicTrigger = 1 << 11,
  query = 1 << 12,
  everything = staticSolid | staticTrigger | kinematicSolid | kinematicTrigger | dynamicSolid |
               dynamicTrigger | query,
  solids = staticSolid | kinematicSolid | dynamicSolid,
};

inline int maskOf(int group) {
  switch (group) {
    case staticSolid:
      return dynamicSolid | kinematicTrigger | dynamicTrigger | query;
    case staticTrigger:
      return kinematicSolid | kinematicTrigger | dynamicSolid | dynamicTrigger | query;
    case kinematicSolid:
      return dynamicSolid | staticTrigger | kinematicTrigger | dynamicTrigger | query;
    default:
      return everything;
  }
}

}  // namespace engine::physics_groups
