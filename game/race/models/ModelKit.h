// The toolkit the creature and hunter models are built with: parts drawn as sized primitives, empty
// joints to pose them by, and a body mesh merged from several primitives into one skinned mesh
// with a sub-mesh per material slot. Merged meshes are made once per process, by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace models {

// A plain material of this colour, lit, or blended when its alpha is below 1.
std::shared_ptr<engine::Material> Paint(std::string name, const glm::vec4& color);

// An empty node to pose a group of parts by.
engine::GameObject& Joint(engine::GameObject& parent, std::string name, const glm::vec3& position,
                          const glm::vec3& euler = glm::vec3(0));

// A drawn part: a primitive of this size (see PrimitiveMeshes) under parent.
engine::GameObject& Part(engine::GameObject& parent, std::string name, engine::PrimitiveType type,
                         const glm::vec3& size, const glm::vec3& position,
                         std::shared_ptr<engine::Material> material,
                         const glm::vec3& euler = glm::vec3(0));

// Collects primitives into one mesh; each primitive goes into the sub-mesh of its slot. Once a mesh
// of its name has been made, what is added is passed over: build returns that mesh.
class MergedMesh {
 public:
  explicit MergedMesh(std::string name);

  // The primitive is stretched by scale after sizing (an egg from a sphere).
  MergedMesh& add(engine::PrimitiveType type, const glm::vec3& size, const glm::vec3& position,
                  const glm::vec3& euler = glm::vec3(0), int slot = 0,
                  const glm::vec3& scale = glm::vec3(1));
  // The mesh of this name made earlier in the process, or a new one from what was added.
  std::shared_ptr<const engine::Mesh> build() const;

 private:
  struct Piece {
    engine::PrimitiveType type;
    glm::vec3 size;
    glm::mat4 placement;
    int slot;
  };
  std::string name_;
  std::shared_ptr<const engine::Mesh> made_;  // the mesh of this name when there was one already
  std::vector<Piece> pieces_;
};

// Adds a skinned mesh drawn with one material per sub-mesh.
engine::SkinnedMeshRenderer& Skin(engine::GameObject& object,
                                  std::shared_ptr<const engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<engine::Material>> materials);

}  // namespace models
