// Triangle geometry: positions, normals, texture coordinates and indices, split into sub-meshes
// (one per material of the renderer that draws it), with its local bounds. Procedural primitives
// stand in for authored models; they are built with their outward faces wound the same way, so
// the renderer can cull back faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {

// Sizes follow phone engines: a unit box and a sphere of diameter 1, a capsule and a cylinder of
// height 2 and radius 0.5, a cone of height 1, a 10 x 10 plane facing up and a unit quad facing
// the -z side (towards a camera that looks along +z).
enum class PrimitiveType { box, sphere, capsule, cylinder, cone, plane, quad };

class Mesh {
 public:
  struct SubMesh {
    uint32_t start = 0;  // first index
    uint32_t count = 0;  // number of indices
  };

  explicit Mesh(std::string name = "");
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Replaces the geometry with one sub-mesh over all indices. Missing normals are computed from
  // the faces; missing texture coordinates are zero. Inconsistent data (sizes that differ, an
  // index past the last vertex) is logged and leaves the mesh empty.
  void set(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
           std::vector<glm::vec2> uvs, std::vector<uint32_t> indices);
  // Splits the indices into ranges; a range past the end is logged and the split is refused.
  void setSubMeshes(std::vector<SubMesh> subMeshes);
  void recalculateNormals();

  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  const Bounds& bounds() const { return bounds_; }

  // A coarser stand-in drawn while the mesh covers only a few pixels, or nullptr. It must have the
  // same sub-meshes, in the same order.
  const std::shared_ptr<const Mesh>& lowDetail() const { return lowDetail_; }
  void setLowDetail(std::shared_ptr<const Mesh> mesh) { lowDetail_ = std::move(mesh); }

  // A process-wide identity and a counter of changes, for the drawing side's upload cache.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  static std::shared_ptr<Mesh> box(const glm::vec3& size = glm::vec3(1));
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 10);
  static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2, int segments = 16,
                                       int rings = 8);
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2, int segments = 16);
  static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 16);
  static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10);
  static std::shared_ptr<Mesh> quad(float width = 1, float height = 1);
  // One shared, unchanging instance of each primitive at its default size, so that every object
  // built from it draws in one batch; round ones carry a coarser low-detail stand-in.
  static std::shared_ptr<const Mesh> primitive(PrimitiveType type);

 private:
  void clear();
  void changed();

  std::string name_;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  std::shared_ptr<const Mesh> lowDetail_;
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace engine
