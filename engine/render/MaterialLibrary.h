// Materials and textures by name for one engine, so that every object built with "Track" shares
// the one "Track" material and a recolour reaches them all. They outlive scene loads.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class Engine;

class MaterialLibrary : public EngineSystem {
 public:
  explicit MaterialLibrary(Engine&) {}

  // The material of that name, made (plain, lit, white) on first ask.
  std::shared_ptr<Material> get(std::string_view name);
  // The material of that name, or nullptr.
  std::shared_ptr<Material> find(std::string_view name) const;
  // Files the material under its own name, replacing any other of that name.
  void add(std::shared_ptr<Material> material);

  // The texture of that name, or nullptr.
  std::shared_ptr<const Texture> texture(std::string_view name) const;
  void addTexture(std::shared_ptr<const Texture> texture);

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
};

}  // namespace engine
