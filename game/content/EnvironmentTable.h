// The colour schemes and side sceneries of the twelve environment types
// (assets/environments.json), in value order. The scene builder makes the game's `Environments`
// entries from them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game/content/ContentJson.h"
#include "game/content/LayoutNode.h"
#include "game/flow/EnvironmentType.h"

struct EnvironmentTable {
  // Scenery beside the track: `ground` once, then `tile` repeated every `tileLength` units along
  // the race direction, from `start` over `length` units.
  struct SideScenery {
    float start = 0.0f;
    float length = 0.0f;
    float tileLength = 0.0f;
    LayoutNode ground;
    LayoutNode tile;

    bool operator==(const SideScenery&) const = default;
  };

  struct Environment {
    KALDOR::EnvironmentType type = KALDOR::EnvironmentType::PlainSnowWhite;
    std::string name;   // a label, not read by the game
    std::string about;  // the designer's description
    glm::vec4 trackColor{1.0f};
    glm::vec4 sideTrackColors{1.0f};
    glm::vec4 skyColor{1.0f};
    SideScenery sideEnvironment;

    bool operator==(const Environment&) const = default;
  };

  std::vector<Environment> environments;
};

void from_json(const Json& json, EnvironmentTable::SideScenery& scenery);
void from_json(const Json& json, EnvironmentTable::Environment& environment);
void from_json(const Json& json, EnvironmentTable& table);

namespace content {

inline constexpr const char* kEnvironmentsAsset = "environments";

std::optional<EnvironmentTable> LoadEnvironments(const std::filesystem::path& assetRoot,
                                                 std::string& error);

}  // namespace content
