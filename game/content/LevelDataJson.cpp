/*
 * Reads and writes the level records as JSON, from a whole sequence down to its levels, segments,
 * creatures and environments. Enumerators are stored by name, and an unknown name throws. The
 * library finds these functions by argument-dependent lookup, so each pair must stay in the
 * namespace of its type.
 */
#include "game/content/LevelDataJson.h"

#include <string>

namespace {

// Checks the type first, so that a number or object gives a ContentError quoting the value found.
std::string ReadName(const Json& json) {
  if (!json.is_string()) throw ContentError("expected a name, found " + json.dump());
  return json.get<std::string>();
}

}  // namespace

void to_json(Json& json, const Animals& animal) {
  json = std::string(AnimalName(animal));
}

void from_json(const Json& json, Animals& animal) {
  const std::string name = ReadName(json);
  const auto found = AnimalFromName(name);
  if (!found) throw ContentError("unknown creature \"" + name + "\"");
  animal = *found;
}

namespace KALDOR {

void to_json(Json& json, const EnvironmentType& type) {
  json = std::string(EnvironmentTypeName(type));
}

void from_json(const Json& json, EnvironmentType& type) {
  const std::string name = ReadName(json);
  const auto found = EnvironmentTypeFromName(name);
  if (!found) throw ContentError("unknown environment \"" + name + "\"");
  type = *found;
}

void to_json(Json& json, const Tracks& track) {
  json = Json::object();
  json["_Animals"] = track._Animals;
  if (track.isTutorial) json["isTutorial"] = true;
}

// A missing `isTutorial` means false, matching the writer, which leaves it out when unset.
void from_json(const Json& json, Tracks& track) {
  track._Animals = content::Get<Animals>(json, "_Animals");
  track.isTutorial = content::GetOr<bool>(json, "isTutorial", false);
}

void to_json(Json& json, const Levels& level) {
  json = Json::object();
  json["name"] = level.name;
  json["_EnvironmentType"] = level._EnvironmentType;
  json["animalToUnlock"] = level.animalToUnlock;
  json["_Tracks"] = level._Tracks;
}

// Just the level's name may be missing; the other members are required.
void from_json(const Json& json, Levels& level) {
  level.name = content::GetOr<std::string>(json, "name", "");
  level._Tracks = content::GetItems<Tracks>(json, "_Tracks");
  level._EnvironmentType = content::Get<EnvironmentType>(json, "_EnvironmentType");
  level.animalToUnlock = content::Get<Animals>(json, "animalToUnlock");
}

void to_json(Json& json, const SequenceManager& sequence) {
  json = Json::object();
  json["animalOrder"] = sequence.animalOrder;
  json["_Levels"] = sequence._Levels;
}

void from_json(const Json& json, SequenceManager& sequence) {
  sequence._Levels = content::GetItems<Levels>(json, "_Levels");
  sequence.animalOrder = content::GetItems<Animals>(json, "animalOrder");
}

// Converts the document to the `Json` type first, so both overloads share one set of reading
// rules.
void from_json(const nlohmann::json& json, SequenceManager& sequence) {
  from_json(Json(json), sequence);
}

}  // namespace KALDOR
