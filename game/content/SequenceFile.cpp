/*
 * Reads and writes level sequences as JSON objects marked by "$type". LoadSequence finds the file
 * and leaves the content to ParseSequence, which accepts the form SequenceToJson writes.
 */
#include "game/content/SequenceFile.h"

#include "game/content/LevelDataJson.h"

namespace content {

std::string SequenceAssetName(int number) {
  return "Sequence/Sequence " + std::to_string(number);
}

std::filesystem::path SequenceFilePath(const std::filesystem::path& assetRoot, int number) {
  return assetRoot / (SequenceAssetName(number) + ".json");
}

std::optional<KALDOR::SequenceManager> ParseSequence(const Json& json, std::string& error) {
  try {
    const auto type = GetOr<std::string>(json, "$type", "");
    // A missing "$type" reads as empty and is refused like a foreign one; the message then leaves
    // out the "but a" part.
    if (type != kSequenceType) {
      error = "the asset is not a " + std::string(kSequenceType) +
              (type.empty() ? "" : " but a " + type);
      return std::nullopt;
    }
    return json.get<KALDOR::SequenceManager>();
  } catch (const ContentError& fault) {
    error = fault.what();
  } catch (const nlohmann::json::exception& fault) {
    error = Describe(fault);
  }
  return std::nullopt;
}

std::optional<KALDOR::SequenceManager> LoadSequence(const std::filesystem::path& assetRoot,
                                                    int number, std::string& error) {
  return LoadJson(SequenceFilePath(assetRoot, number), SequenceAssetName(number), error,
                  [](const Json& json) {
                    std::string fault;
                    auto sequence = ParseSequence(json, fault);
                    // ParseSequence reports through its text and does not throw these faults, so
                    // the text is thrown again here to make the load fail with that reason.
                    if (!sequence) throw ContentError(fault);
                    return *sequence;
                  });
}

Json SequenceToJson(const KALDOR::SequenceManager& sequence) {
  Json json = Json::object();
  json["$type"] = kSequenceType;
  // Converted apart and copied in member by member, because assigning the sequence straight to
  // json would replace the object and lose "$type".
  const Json fields = sequence;
  for (const auto& [key, value] : fields.items()) json[key] = value;
  return json;
}

}  // namespace content
