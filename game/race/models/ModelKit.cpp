/*
 * Makes the nodes, materials and meshes that models are put together from. Part builds on Joint
 * and adds a renderer, while MergedMesh gathers primitives and bakes them into one mesh that Skin
 * can put on a node. Merged meshes sit in one table for the process, guarded by a mutex, and a
 * name already in the table wins over whatever the new builder was given. Two different shapes
 * must therefore never share a name.
 */
#include "game/race/models/ModelKit.h"

#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/PrimitiveMeshes.h"

namespace models {
namespace {

// The merged meshes made so far, by name.
struct MadeMeshes {
  std::mutex mutex;
  // Nothing here removes an entry, so the table keeps each mesh alive after its last model is
  // gone.
  std::map<std::string, std::shared_ptr<const engine::Mesh>, std::less<>> byName;
};

MadeMeshes& Made() {
  static MadeMeshes made;
  return made;
}

}  // namespace

std::shared_ptr<engine::Material> Paint(std::string name, const glm::vec4& color) {
  using Shader = engine::Material::Shader;
  // Hundreds a scene load, each model with its own: from the block pool.
  return std::allocate_shared<engine::Material>(
      engine::pool::Allocator<engine::Material>{}, std::move(name),
      color.a < 1 ? Shader::transparent : Shader::lit, color);
}

engine::GameObject& Joint(engine::GameObject& parent, std::string name, const glm::vec3& position,
                          const glm::vec3& euler) {
  engine::GameObject& joint = parent.engine().createObject(std::move(name), &parent.transform());
  joint.transform().setLocalPosition(position);
  if (euler != glm::vec3(0)) joint.transform().setLocalEulerAngles(euler);
  return joint;
}

// The size goes into the mesh and not into the node's scale, so objects hung under a part are not
// stretched with it.
engine::GameObject& Part(engine::GameObject& parent, std::string name, engine::PrimitiveType type,
                         const glm::vec3& size, const glm::vec3& position,
                         std::shared_ptr<engine::Material> material, const glm::vec3& euler) {
  engine::GameObject& part = Joint(parent, std::move(name), position, euler);
  auto& renderer = part.addComponent<engine::MeshRenderer>();
  renderer.setMesh(PrimitiveMeshes::Get(type, size));
  renderer.setSharedMaterial(std::move(material));
  return part;
}

// Looks the name up early so that add can skip its work. Finding nothing is not final: another
// thread may finish the mesh meanwhile, which is why build looks again.
MergedMesh::MergedMesh(std::string name) : name_(std::move(name)) {
  MadeMeshes& made = Made();
  std::lock_guard lock(made.mutex);
  if (auto it = made.byName.find(name_); it != made.byName.end()) made_ = it->second;
}

MergedMesh& MergedMesh::add(engine::PrimitiveType type, const glm::vec3& size,
                            const glm::vec3& position, const glm::vec3& euler, int slot,
                            const glm::vec3& scale) {
  if (made_) return *this;
  // Applied from right to left: stretch, turn, then move. With scale y 0.85 and position y 0.17,
  // an unturned vertex at height 0.1 ends at 0.085 + 0.17 = 0.255.
  const glm::mat4 placement = glm::translate(glm::mat4(1), position) *
                              glm::mat4_cast(engine::eulerToQuat(euler)) *
                              glm::scale(glm::mat4(1), scale);
  pieces_.push_back({type, size, placement, slot});
  return *this;
}

std::shared_ptr<const engine::Mesh> MergedMesh::build() const {
  if (made_) return made_;
  MadeMeshes& made = Made();
  // Held through the whole merge, so a second thread wanting the same name waits and then finds
  // the finished mesh.
  std::lock_guard lock(made.mutex);
  auto& mesh = made.byName[name_];
  if (mesh) return mesh;

  int slots = 1;
  // Slots count from 0, so the highest one plus 1 is the number of sub-meshes. Slots that no piece
  // uses stay as empty sub-meshes, which keeps material positions equal to slot numbers.
  for (const Piece& piece : pieces_) slots = std::max(slots, piece.slot + 1);
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::vector<uint32_t>> indicesBySlot(slots);
  for (const Piece& piece : pieces_) {
    const auto source = PrimitiveMeshes::Get(piece.type, piece.size);
    const auto first = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals at right angles to the surface under uneven stretching.
    // No scale component may be 0, or there is no inverse.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(piece.placement)));
    for (size_t i = 0; i < source->positions().size(); ++i) {
      positions.push_back(glm::vec3(piece.placement * glm::vec4(source->positions()[i], 1)));
      normals.push_back(glm::normalize(turn * source->normals()[i]));
      uvs.push_back(source->uvs()[i]);
    }
    // Source indices count from 0 for each primitive, so they are shifted by the vertices already
    // stored: after 24 vertices, index 5 becomes 29.
    for (uint32_t index : source->indices()) indicesBySlot[piece.slot].push_back(first + index);
  }
  std::vector<uint32_t> indices;
  std::vector<engine::Mesh::SubMesh> subMeshes;
  for (const auto& slot : indicesBySlot) {
    // Start and count, noted before the slot's indices are appended. Slots of 36 and 12 indices
    // give {0, 36} and {36, 12}.
    subMeshes.push_back(
        {static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(slot.size())});
    indices.insert(indices.end(), slot.begin(), slot.end());
  }
  auto built = std::make_shared<engine::Mesh>(name_);
  built->set(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
  built->setSubMeshes(std::move(subMeshes));
  mesh = built;
  return mesh;
}

engine::SkinnedMeshRenderer& Skin(engine::GameObject& object,
                                  std::shared_ptr<const engine::Mesh> mesh,
                                  std::vector<std::shared_ptr<engine::Material>> materials) {
  auto& skin = object.addComponent<engine::SkinnedMeshRenderer>();
  skin.setSharedMesh(std::move(mesh));
  skin.setSharedMaterials(std::move(materials));
  skin.setCastShadow(true);
  return skin;
}

}  // namespace models
