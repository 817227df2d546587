/*
 * Turns the environments JSON under the asset root into an EnvironmentTable. LoadEnvironments
 * starts the parse, and the conversion then descends from the table to each environment and its
 * side scenery through the from_json overloads.
 */
#include "game/content/EnvironmentTable.h"

#include "game/content/LayoutJson.h"
#include "game/content/LevelDataJson.h"

namespace {

// The key is given twice: to Member to find the value, and to Within to wrap both the lookup and
// the colour parse.
glm::vec4 GetColor(const Json& json, std::string_view key) {
  return content::Within(key, [&] { return content::ReadColor(content::Member(json, key)); });
}

}  // namespace

// The from_json overloads stay in the global namespace beside EnvironmentTable, because the JSON
// library finds them by argument-dependent lookup; inside content or the unnamed namespace they
// would be missed.
void from_json(const Json& json, EnvironmentTable::SideScenery& scenery) {
  scenery.start = content::Get<float>(json, "start");
  scenery.length = content::Get<float>(json, "length");
  scenery.tileLength = content::Get<float>(json, "tileLength");
  scenery.ground = content::Get<LayoutNode>(json, "ground");
  scenery.tile = content::Get<LayoutNode>(json, "tile");
}

void from_json(const Json& json, EnvironmentTable::Environment& environment) {
  environment.type = content::Get<KALDOR::EnvironmentType>(json, "type");
  // Only name and about have a fallback, the empty string.
  environment.name = content::GetOr<std::string>(json, "name", "");
  environment.about = content::GetOr<std::string>(json, "about", "");
  environment.trackColor = GetColor(json, "trackColor");
  environment.sideTrackColors = GetColor(json, "sideTrackColors");
  environment.skyColor = GetColor(json, "skyColor");
  environment.sideEnvironment =
      content::Get<EnvironmentTable::SideScenery>(json, "sideEnvironment");
}

void from_json(const Json& json, EnvironmentTable& table) {
  table.environments = content::GetItems<EnvironmentTable::Environment>(json, "environments");
}

namespace content {

std::optional<EnvironmentTable> LoadEnvironments(const std::filesystem::path& assetRoot,
                                                 std::string& error) {
  // The extension is added for the path alone; LoadJson also receives the bare asset name.
  return LoadJson(assetRoot / (std::string(kEnvironmentsAsset) + ".json"), kEnvironmentsAsset,
                  error, [](const Json& json) { return json.get<EnvironmentTable>(); });
}

}  // namespace content
