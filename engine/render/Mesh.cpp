/*
 * Holds a triangle mesh on the CPU and keeps its arrays consistent: set checks and replaces the
 * geometry, setSubMeshes then splits the indices into ranges. Changes pass through changed(),
 * which raises the version so that a stale copy can be told apart.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint64_t nextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId()) {}

void Mesh::set(std::vector<glm::vec3> positions, std::vector<glm::vec3> normals,
               std::vector<glm::vec2> uvs, std::vector<uint32_t> indices) {
  const size_t n = positions.size();
  const bool sizesAgree =
      (normals.empty() || normals.size() == n) && (uvs.empty() || uvs.size() == n);
  bool indicesFit = indices.size() % 3 == 0;
  // An index equal to n is already out of range: with 4 positions the highest allowed is 3.
  for (uint32_t i : indices) indicesFit = indicesFit && i < n;
  if (!sizesAgree || !indicesFit) {
    Log::error("Mesh " + name_ + ": inconsistent geometry (" + std::to_string(n) + " positions, " +
               std::to_string(normals.size()) + " normals, " + std::to_string(uvs.size()) +
               " uvs, " + std::to_string(indices.size()) + " indices); left empty");
    // The previous geometry goes too, so a refused set never leaves old and new arrays mixed.
    clear();
    return;
  }
  positions_ = std::move(positions);
  uvs_ = uvs.empty() ? std::vector<glm::vec2>(n, glm::vec2(0)) : std::move(uvs);
  indices_ = std::move(indices);
  // Any earlier split is lost here, so setSubMeshes has to be called after set.
  subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
  if (normals.empty()) {
    // Works from positions_ and indices_, which must already be in place.
    recalculateNormals();
  } else {
    normals_ = std::move(normals);
  }
  bounds_ = {};
  if (!positions_.empty()) {
    bounds_ = {positions_[0], positions_[0]};
    for (const glm::vec3& p : positions_) bounds_.encapsulate(p);
  }
  changed();
}

void Mesh::setSubMeshes(std::vector<SubMesh> subMeshes) {
  for (const SubMesh& s : subMeshes) {
    // Added in 64 bits, because a start of 4294967295 and a count of 2 would wrap to 1 and pass.
    // All ranges are checked before any is stored.
    if (static_cast<uint64_t>(s.start) + s.count > indices_.size()) {
      Log::error("Mesh " + name_ + ": sub-mesh past the last index; split refused");
      return;
    }
  }
  subMeshes_ = std::move(subMeshes);
  changed();
}

void Mesh::recalculateNormals() {
  normals_.assign(positions_.size(), glm::vec3(0));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more in a
    // shared vertex's normal.
    const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (glm::vec3& n : normals_) {
    const float len = glm::length(n);
    // Vertices in no triangle, or only in flat ones, sum to zero; they get straight up instead of
    // a division by zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
  changed();
}

void Mesh::clear() {
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  subMeshes_.clear();
  bounds_ = {};
  changed();
}

void Mesh::changed() {
  ++version_;
}

}  // namespace engine
