/*
 * Converts layout trees to and from JSON and loads a layout file's root node. Writing compares
 * each node with a default-constructed one and leaves out what is equal; reading starts from the
 * same defaults, so a left-out member comes back unchanged. Both directions recurse through
 * `children`. Enumerators travel as names through the tables below, and a malformed value throws a
 * ContentError, with `Within` wrapped around nested reads to tell which member was at fault.
 */
#include "game/content/LayoutJson.h"

#include <array>
#include <cmath>

#include "game/core/EnumNames.h"

namespace {

// Names stand in the order of the enumerators in LayoutNode.h, so a new enumerator needs its name
// at the same position here. "static" stands for LayoutBody::fixed.
constexpr EnumNames<LayoutShape, 5> kShapes({"none", "box", "sphere", "capsule", "cylinder"});
constexpr EnumNames<LayoutCollider, 3> kColliders({"none", "solid", "trigger"});
constexpr EnumNames<LayoutBody, 3> kBodies({"static", "kinematic", "dynamic"});

// On an unknown name the error lists the accepted ones, joined by commas, so the author of the
// file can correct it.
template <typename Enum, std::size_t Count>
Enum ReadChoice(const Json& json, const EnumNames<Enum, Count>& names) {
  if (!json.is_string()) throw ContentError("expected a name, found " + json.dump());
  const auto name = json.get<std::string>();
  if (const auto found = names.Find(name)) return *found;
  std::string choices;
  for (const std::string_view choice : names.All()) {
    choices += (choices.empty() ? "" : ", ") + std::string(choice);
  }
  throw ContentError("\"" + name + "\" is none of " + choices);
}

// The element count comes from the vector type, so vec3 and vec4 share this code. An array that is
// too long is refused just like one that is too short.
template <typename Vector>
Vector ReadNumbers(const Json& json, const char* expected) {
  constexpr int count = Vector::length();
  if (!json.is_array() || json.size() != count) throw ContentError(expected);
  Vector vector;
  for (int i = 0; i < count; ++i) {
    if (!json[i].is_number()) throw ContentError(expected);
    vector[i] = json[i].get<float>();
  }
  return vector;
}

// A missing key gives the fallback, but a key that is present with a bad value throws.
glm::vec3 VectorOr(const Json& json, std::string_view key, glm::vec3 fallback) {
  const Json* value = content::Find(json, key);
  if (!value) return fallback;
  return content::Within(key, [&] { return content::ReadVector(*value); });
}

// Floats are written with at most four decimals, so that 8.558f reads back as written.
Json Number(float value) {
  // 8.558f is only close to 8.558 once widened to double: times 1e4 it rounds to 85580, and
  // dividing gives 8.558. Magnitudes under 0.00005 are written as 0.
  return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

Json Vector(const glm::vec3& vector) {
  return Json::array({Number(vector.x), Number(vector.y), Number(vector.z)});
}

}  // namespace

void to_json(Json& json, const LayoutComponent& component) {
  json = Json::object();
  json["type"] = component.type;
  // The authored fields sit beside "type" in one object, so `data` must not hold a "type" of its
  // own: it would overwrite the component's.
  for (const auto& [key, value] : component.data.items()) json[key] = value;
}

void from_json(const Json& json, LayoutComponent& component) {
  component.type = content::Get<std::string>(json, "type");
  component.data = Json::object();
  for (const auto& [key, value] : json.items()) {
    if (key != "type") component.data[key] = value;
  }
}

// The name is written even when empty, though reading refuses an empty one.
void to_json(Json& json, const LayoutNode& node) {
  const LayoutNode defaults;
  json = Json::object();
  json["name"] = node.name;
  if (node.tag != defaults.tag) json["tag"] = node.tag;
  if (node.active != defaults.active) json["active"] = node.active;
  if (node.position != defaults.position) json["position"] = Vector(node.position);
  if (node.rotation != defaults.rotation) json["rotation"] = Vector(node.rotation);
  if (node.scale != defaults.scale) json["scale"] = Vector(node.scale);
  // `size` travels inside "shape", so a size set on a node without a shape is not written and
  // reads back as the default.
  if (node.shape != LayoutShape::none) {
    json["shape"] = {{"type", kShapes.Name(node.shape)}, {"size", Vector(node.size)}};
  }
  if (node.collider != defaults.collider) json["collider"] = kColliders.Name(node.collider);
  if (node.colliderEnabled != defaults.colliderEnabled) {
    json["colliderEnabled"] = node.colliderEnabled;
  }
  if (node.body != defaults.body) json["body"] = kBodies.Name(node.body);
  if (node.freezeAll != defaults.freezeAll) json["freezeAll"] = node.freezeAll;
  if (!node.material.empty()) json["material"] = node.material;
  if (!node.model.empty()) json["model"] = node.model;
  if (!node.components.empty()) json["components"] = node.components;
  if (!node.children.empty()) json["children"] = node.children;
}

void from_json(const Json& json, LayoutNode& node) {
  using content::GetOr;
  using content::Within;
  // Clears whatever the target held, so that members missing from the JSON get their defaults and
  // not old values.
  node = LayoutNode{};
  node.name = content::Get<std::string>(json, "name");
  if (node.name.empty()) throw ContentError("name", "must not be empty");
  node.tag = GetOr<std::string>(json, "tag", node.tag);
  node.active = GetOr<bool>(json, "active", node.active);
  node.position = VectorOr(json, "position", node.position);
  node.rotation = VectorOr(json, "rotation", node.rotation);
  node.scale = VectorOr(json, "scale", node.scale);
  // "shape" may be missing, but once present it needs both "type" and "size", even for the type
  // "none".
  if (const Json* found = content::Find(json, "shape")) {
    const Json& shape = *found;
    Within("shape", [&] {
      node.shape =
          Within("type", [&] { return ReadChoice(content::Member(shape, "type"), kShapes); });
      node.size =
          Within("size", [&] { return content::ReadVector(content::Member(shape, "size")); });
    });
  }
  if (const Json* collider = content::Find(json, "collider")) {
    node.collider = Within("collider", [&] { return ReadChoice(*collider, kColliders); });
  }
  node.colliderEnabled = GetOr<bool>(json, "colliderEnabled", node.colliderEnabled);
  if (const Json* body = content::Find(json, "body")) {
    node.body = Within("body", [&] { return ReadChoice(*body, kBodies); });
  }
  node.freezeAll = GetOr<bool>(json, "freezeAll", node.freezeAll);
  node.material = GetOr<std::string>(json, "material", "");
  node.model = GetOr<std::string>(json, "model", "");
  if (const Json* components = content::Find(json, "components")) {
    node.components =
        Within("components", [&] { return content::Items<LayoutComponent>(*components); });
  }
  if (const Json* children = content::Find(json, "children")) {
    node.children = Within("children", [&] { return content::Items<LayoutNode>(*children); });
  }
}

namespace content {

glm::vec3 ReadVector(const Json& json) {
  return ReadNumbers<glm::vec3>(json, "expected three numbers");
}

glm::vec4 ReadColor(const Json& json) {
  return ReadNumbers<glm::vec4>(json, "expected four numbers (r, g, b, a)");
}

// Takes just the "root" member; the file's "notes" are for people and are not returned.
std::optional<LayoutNode> LoadLayoutFile(const std::filesystem::path& path,
                                         const std::string& label, std::string& error) {
  return LoadJson(path, label, error,
                  [](const Json& json) { return Get<LayoutNode>(json, "root"); });
}

}  // namespace content
