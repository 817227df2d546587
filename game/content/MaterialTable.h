// The materials the layouts name (assets/materials.json), each with its base colour. "Track",
// "SideTrack" and "Trunk" are the shared materials the game recolours at run time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "game/content/ContentJson.h"

struct MaterialTable {
  struct Material {
    std::string name;
    glm::vec4 color{1.0f};  // RGBA; an alpha below 1 draws the material see-through
    std::string about;      // the designer's note; the game does not read it

    bool operator==(const Material&) const = default;
  };

  std::vector<Material> materials;

  const Material* Find(std::string_view name) const;
};

void from_json(const Json& json, MaterialTable::Material& material);
void from_json(const Json& json, MaterialTable& table);

namespace content {

inline constexpr const char* kMaterialsAsset = "materials";

std::optional<MaterialTable> LoadMaterials(const std::filesystem::path& assetRoot,
                                           std::string& error);

}  // namespace content
