/*
 * Reads the material table from JSON, keeping the order of the file, and finds an entry by
 * scanning that list.
 */
#include "game/content/MaterialTable.h"

#include "game/content/LayoutJson.h"

const MaterialTable::Material* MaterialTable::Find(std::string_view name) const {
  for (const Material& material : materials) {
    // Names are compared exactly, and of two entries with one name the first wins. The pointer
    // leads into the vector, so adding or removing materials can leave it dangling.
    if (material.name == name) return &material;
  }
  return nullptr;
}

void from_json(const Json& json, MaterialTable::Material& material) {
  material.name = content::Get<std::string>(json, "name");
  material.color =
      content::Within("color", [&] { return content::ReadColor(content::Member(json, "color")); });
  material.about = content::GetOr<std::string>(json, "about", "");
}

void from_json(const Json& json, MaterialTable& table) {
  table.materials = content::GetItems<MaterialTable::Material>(json, "materials");
}

namespace content {

std::optional<MaterialTable> LoadMaterials(const std::filesystem::path& assetRoot,
                                           std::string& error) {
  return LoadJson(assetRoot / (std::string(kMaterialsAsset) + ".json"), kMaterialsAsset, error,
                  [](const Json& json) { return json.get<MaterialTable>(); });
}

}  // namespace content
