// Sized primitive meshes, made once per process and shared: every box of the same size drawn by
// any object is the one mesh, so building a level makes no geometry after the first time.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

class PrimitiveMeshes {
 public:
  // Box: full extents. Sphere: size.x is the diameter. Capsule, cylinder: size.x the diameter and
  // size.y the height along y. Cone: size.x the base diameter and size.y the height.
  static std::shared_ptr<const engine::Mesh> Get(engine::PrimitiveType type, const glm::vec3& size);
};
