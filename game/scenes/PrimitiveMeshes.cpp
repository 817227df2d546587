#include "game/scenes/PrimitiveMeshes.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

using Key = std::tuple<int, float, float, float>;

std::shared_ptr<engine::Mesh> Make(engine::PrimitiveType type, const glm::vec3& size) {
  using engine::Mesh;
  using engine::PrimitiveType;
  switch (type) {
    case PrimitiveType::box:
      return Mesh::box(size);
    case PrimitiveType::sphere:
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
  return Mesh::box(size);
}

}  // namespace

std::shared_ptr<const engine::Mesh> PrimitiveMeshes::Get(engine::PrimitiveType type,
                                                         const glm::vec3& size) {
  static std::mutex mutex;
  static std::map<Key, std::shared_ptr<const engine::Mesh>> meshes;
  const Key key{static_cast<int>(type), size.x, size.y, size.z};
  std::lock_guard lock(mutex);
  auto& mesh = meshes[key];
  if (!mesh) mesh = Make(type, size);
  return mesh;
}
