/*
 * Keeps a vertex array, vertex buffer and index buffer per mesh id, filled on the first bind() and
 * again when the mesh's version differs from the uploaded one. Entries hold their mesh weakly, so
 * the cache does not keep it alive, and sweep() frees those whose mesh is gone. A draw calls
 * bind() and then pointInstances(), which writes into the bound vertex array.
 */
#include "engine/render/gl/GpuMeshCache.h"

#include <vector>

namespace engine {

GpuMeshCache::~GpuMeshCache() {
  clear();
}

const GpuMeshCache::Entry& GpuMeshCache::bind(const std::shared_ptr<const Mesh>& mesh) {
  Entry& entry = entries_[mesh->id()];
  // A new entry has no vertex array yet, so first use and a changed mesh take the same path.
  if (!entry.vao || entry.version != mesh->version()) {
    entry.mesh = mesh;
    upload(entry, *mesh);
  }
  glBindVertexArray(entry.vao);
  return entry;
}

void GpuMeshCache::upload(Entry& entry, const Mesh& mesh) {
  if (!entry.vao) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vbo);
    glGenBuffers(1, &entry.ibo);
  }
  const size_t n = mesh.positions().size();
  std::vector<float> interleaved;
  interleaved.reserve(n * 8);
  // Each position needs a normal and a uv at the same index. A vertex takes 32 bytes, with the
  // normal at byte 12 and the uv at 24.
  for (size_t i = 0; i < n; ++i) {
    const glm::vec3& p = mesh.positions()[i];
    const glm::vec3& nm = mesh.normals()[i];
    const glm::vec2& uv = mesh.uvs()[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, uv.x, uv.y});
  }
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    // Advances once per instance, not per vertex. The pointers themselves are left to
    // pointInstances().
    glVertexAttribDivisor(a, 1);
  }
  // The vertex array records this binding, so it must still be bound here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  entry.version = mesh.version();
}

void GpuMeshCache::pointInstances(GLuint instanceBuffer, size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // With 80 bytes per instance, first = 3 starts at byte 240 and the tint is read from byte 304.
  const size_t base = first * instanceStride;
  for (GLuint a = 0; a < 5; ++a)
    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          reinterpret_cast<const void*>(base + a * 4 * sizeof(float)));
}

void GpuMeshCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GpuMeshCache::clear() {
  for (auto& [id, entry] : entries_) release(entry);
  entries_.clear();
}

void GpuMeshCache::release(Entry& entry) {
  if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
  if (entry.vbo) glDeleteBuffers(1, &entry.vbo);
  if (entry.ibo) glDeleteBuffers(1, &entry.ibo);
  entry = {};
}

}  // namespace engine
