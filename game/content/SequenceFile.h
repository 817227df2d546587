// The level sequence assets: "Sequence/Sequence 1" to "Sequence/Sequence 4" under the asset root,
// each a JSON object {"$type": "KALDOR.SequenceManager", ...fields}.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/content/ContentJson.h"
#include "game/flow/SequenceManager.h"

namespace content {

inline constexpr int kSequenceCount = 4;
inline constexpr const char* kSequenceType = KALDOR::SequenceManager::assetType;

// "Sequence/Sequence 2": the asset name, also used to name the sequence in messages.
std::string SequenceAssetName(int number);
std::filesystem::path SequenceFilePath(const std::filesystem::path& assetRoot, int number);

// Reads a sequence from its JSON; an object of another "$type" counts as no sequence. On failure
// returns nothing and sets `error` to the field path and the fault.
std::optional<KALDOR::SequenceManager> ParseSequence(const Json& json, std::string& error);

// Reads sequence `number` from the asset root. On failure logs and returns the reason in `error`,
// naming the asset.
std::optional<KALDOR::SequenceManager> LoadSequence(const std::filesystem::path& assetRoot,
                                                    int number, std::string& error);

Json SequenceToJson(const KALDOR::SequenceManager& sequence);

}  // namespace content
