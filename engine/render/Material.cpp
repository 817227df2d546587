/*
 * Keeps a material's properties in one map per value type, read and written through two shared
 * helpers, and numbers the materials as they are made.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {
namespace {

template <class Map, class V>
V lookup(const Map& map, std::string_view name, V fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

// The maps compare with std::less<>, so a string_view is searched for directly; a std::string key
// is built only for a new name.
template <class Map, class V>
void store(Map& map, std::string_view name, V value) {
  auto it = map.find(name);
  if (it == map.end()) {
    map.emplace(std::string(name), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

}  // namespace

// The counter is atomic, so materials made on different threads still get different ids. Serial's
// copy constructor comes through here too, which is how a copied material gets a new number.
Material::Serial::Serial() {
  static std::atomic<uint64_t> next{1};
  value = next++;
}

Material::Material(std::string name, Shader shader, const glm::vec4& color)
    : name_(std::move(name)), shader_(shader) {
  // Without this entry color() would read as transparent black, and its alpha of 0 would make
  // blended() true.
  colors_.emplace("_Color", color);
}

bool Material::blended() const {
  return shader_ == Shader::transparent || shader_ == Shader::additive || color().a < 1.0f;
}

glm::vec4 Material::getColor(std::string_view name) const {
  return lookup(colors_, name, glm::vec4(0));
}
void Material::setColor(std::string_view name, const glm::vec4& color) {
  store(colors_, name, color);
}

std::shared_ptr<const Texture> Material::getTexture(std::string_view name) const {
  return lookup(textures_, name, std::shared_ptr<const Texture>());
}
void Material::setTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
  store(textures_, name, std::move(texture));
}

float Material::getFloat(std::string_view name) const {
  return lookup(floats_, name, 0.0f);
}
void Material::setFloat(std::string_view name, float value) {
  store(floats_, name, value);
}

glm::vec4 Material::getVector(std::string_view name) const {
  return lookup(vectors_, name, glm::vec4(0));
}
void Material::setVector(std::string_view name, const glm::vec4& value) {
  store(vectors_, name, value);
}

}  // namespace engine
