// Draws a creature's body mesh. Poses are not deformed: the mesh is drawn rigidly at the object's
// transform, so it behaves like a mesh renderer whose mesh is called the shared mesh.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh(); }
  void setSharedMesh(std::shared_ptr<const Mesh> mesh) { setMesh(std::move(mesh)); }
};

}  // namespace engine
