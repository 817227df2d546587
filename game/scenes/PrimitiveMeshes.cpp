/*
 * Hands out one shared mesh per shape and size, made on first request and kept in a map that drops
 * nothing. Get turns the request into a Key, then looks it up and makes the mesh under one lock.
 * Callers receive const meshes, since many renderers may share one.
 */
#include "game/scenes/PrimitiveMeshes.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// A shape and its size, compared by their bits (-0 read as 0): looked up by hash, as a level
// build asks tens of thousands of times.
struct Key {
  Key(engine::PrimitiveType type, const glm::vec3& size)
      : type(static_cast<uint32_t>(type)), x(Bits(size.x)), y(Bits(size.y)), z(Bits(size.z)) {}
  // Copied out, not cast: the browser build's standard library has no std::bit_cast.
  static uint32_t Bits(float value) {
    // -0 equals 0 but has other bits, and would otherwise get a second mesh.
    const float plain = value == 0 ? 0.0f : value;
    uint32_t bits;
    std::memcpy(&bits, &plain, sizeof bits);
    return bits;
  }
  bool operator==(const Key&) const = default;

  uint32_t type, x, y, z;
};

struct KeyHash {
  size_t operator()(const Key& key) const {
    uint64_t h = key.type;
    // Multiplying after each part makes their order count, so {1, 2, 3} and {3, 2, 1} tend to hash
    // apart.
    for (uint32_t part : {key.x, key.y, key.z}) h = (h ^ part) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

std::shared_ptr<engine::Mesh> Make(engine::PrimitiveType type, const glm::vec3& size) {
  using engine::Mesh;
  using engine::PrimitiveType;
  switch (type) {
    case PrimitiveType::box:
      return Mesh::box(size);
    case PrimitiveType::sphere:
      // Only x matters here, yet the key holds the full size: {2, 2, 2} and {2, 5, 5} are stored
      // as two equal spheres.
      return Mesh::sphere(size.x * 0.5f, 16, 10);
    case PrimitiveType::capsule:
      return Mesh::capsule(size.x * 0.5f, size.y, 16, 8);
    case PrimitiveType::cylinder:
      return Mesh::cylinder(size.x * 0.5f, size.y, 16);
    case PrimitiveType::cone:
      return Mesh::cone(size.x * 0.5f, size.y, 16);
    case PrimitiveType::plane:
      return Mesh::plane(size.x, size.z);
    case PrimitiveType::quad:
      return Mesh::quad(size.x, size.y);
  }
  // Reached only by a value outside the cases above.
  return Mesh::box(size);
}

}  // namespace

std::shared_ptr<const engine::Mesh> PrimitiveMeshes::Get(engine::PrimitiveType type,
                                                         const glm::vec3& size) {
  static std::mutex mutex;
  static std::unordered_map<Key, std::shared_ptr<const engine::Mesh>, KeyHash> meshes;
  const Key key(type, size);
  std::lock_guard lock(mutex);
  auto& mesh = meshes[key];
  if (!mesh) mesh = Make(type, size);
  return mesh;
}
