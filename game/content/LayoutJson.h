// JSON form of layout nodes. Members that keep their default value are left out when writing and
// may be left out when reading. A layout file (bonus course, prop) is {"notes": ..., "root": node}.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec4.hpp>
#include "game/content/ContentJson.h"

#include "game/content/LayoutNode.h"

void to_json(Json& json, const LayoutComponent& component);
void from_json(const Json& json, LayoutComponent& component);

void to_json(Json& json, const LayoutNode& node);
void from_json(const Json& json, LayoutNode& node);

namespace content {

// Three numbers [x, y, z]; four for a colour [r, g, b, a]. Throw ContentError otherwise.
glm::vec3 ReadVector(const Json& json);
glm::vec4 ReadColor(const Json& json);

// Reads the root node of a layout file. On failure logs and returns the reason in `error`,
// naming the file by `label`.
std::optional<LayoutNode> LoadLayoutFile(const std::filesystem::path& path,
                                         const std::string& label, std::string& error);

}  // namespace content
