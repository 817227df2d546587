// JSON form of the level records. Creatures and environments are written by name; a segment's
// `isTutorial` is written only when set. Reading faults throw ContentError (see ContentJson.h).
#pragma once

#include "game/content/ContentJson.h"
#include "game/flow/EnvironmentType.h"
#include "game/flow/Levels.h"
#include "game/flow/SequenceManager.h"
#include "game/flow/Tracks.h"
#include "game/race/Animals.h"

void to_json(Json& json, const Animals& animal);
void from_json(const Json& json, Animals& animal);

namespace KALDOR {

void to_json(Json& json, const EnvironmentType& type);
void from_json(const Json& json, EnvironmentType& type);

void to_json(Json& json, const Tracks& track);
void from_json(const Json& json, Tracks& track);

void to_json(Json& json, const Levels& level);
void from_json(const Json& json, Levels& level);

// The fields only; the asset's "$type" belongs to the sequence file (SequenceFile.h).
void to_json(Json& json, const SequenceManager& sequence);
void from_json(const Json& json, SequenceManager& sequence);
// The same, for the engine's asset loader.
void from_json(const nlohmann::json& json, SequenceManager& sequence);

}  // namespace KALDOR
