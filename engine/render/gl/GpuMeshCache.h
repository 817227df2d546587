// Meshes uploaded once: a vertex array per mesh with its vertices and indices, refreshed when the
// mesh changes and dropped some frames after the last owner of the mesh lets it go. Every vertex
// array also carries the per-instance attributes (model matrix at 3..6, tint at 7), which
// pointInstances aims at a stretch of the shared instance buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Mesh.h"

namespace engine {

class GpuMeshCache {
 public:
  // Bytes per instance: a 4 x 4 model matrix and an RGBA tint, as floats.
  static constexpr GLsizei instanceStride = 20 * sizeof(float);

  struct Entry {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> mesh;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // Binds the mesh's vertex array (uploading first if needed).
  const Entry& bind(const std::shared_ptr<const Mesh>& mesh);
  // With a vertex array bound: the instance attributes read from instanceBuffer at instance first.
  static void pointInstances(GLuint instanceBuffer, size_t first);
  // Frees the uploads of meshes nobody holds any more.
  void sweep();
  void clear();
  size_t size() const { return entries_.size(); }

 private:
  static void upload(Entry& entry, const Mesh& mesh);
  static void release(Entry& entry);

  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
