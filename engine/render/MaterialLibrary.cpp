/*
 * Keeps materials and textures in two maps by name, sharing ownership with whoever asked for them;
 * get makes the material that find misses, while texture only looks up.
 */
#include "engine/render/MaterialLibrary.h"

namespace engine {

std::shared_ptr<Material> MaterialLibrary::get(std::string_view name) {
  if (auto found = find(name)) return found;
  auto made = std::make_shared<Material>(std::string(name));
  materials_.emplace(std::string(name), made);
  return made;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
  if (!material) return;
  // Filed under the name it has now; a later setName does not move it. Holders of a replaced
  // material keep the old one.
  materials_.insert_or_assign(material->name(), std::move(material));
}

std::shared_ptr<const Texture> MaterialLibrary::texture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

void MaterialLibrary::addTexture(std::shared_ptr<const Texture> texture) {
  if (!texture) return;
  textures_.insert_or_assign(texture->name(), std::move(texture));
}

}  // namespace engine
