/*
 * Ties each creature to the surface its segment is built on, and reads and writes the segment
 * templates. LoadSegment derives the file path from the asset name, lets from_json check the
 * fields, and then checks that the template belongs to the creature asked for. NoMomentToTurn
 * builds on SegmentSurface, so a creature's case there also decides which neighbours are reported.
 */
#include "game/content/SegmentLayout.h"

#include <cmath>

#include "game/content/LayoutJson.h"
#include "game/content/LevelDataJson.h"

SurfaceType SegmentSurface(Animals animal) {
  switch (animal) {
    case Animals::Leopard:
    case Animals::Elephant:
    case Animals::Bull:
    case Animals::Monkey:
      return SurfaceType::ground;
    case Animals::Shark:
    case Animals::Duck:
      return SurfaceType::water;
    case Animals::Bird:
    case Animals::Snake:
    case Animals::Spider:
      return SurfaceType::air;
    case Animals::Penguin:
      return SurfaceType::ice;
    case Animals::Gorilla:
      return SurfaceType::tree;
    case Animals::Camel:
      return SurfaceType::desert;
    case Animals::Pig:
      return SurfaceType::mud;
    case Animals::Squirrel:
      return SurfaceType::trunk;
    case Animals::Turtle:
      return SurfaceType::turtle;
  }
  // Reached only by a value that is no named creature. The switch has no default, so a compiler
  // can warn when a new creature lacks a case.
  return SurfaceType::ground;
}

bool NoMomentToTurn(Animals previous, Animals next) {
  const SurfaceType after = SegmentSurface(next);
  // The order counts: Shark then Bird is true, Bird then Shark is false.
  return SegmentSurface(previous) == SurfaceType::water &&
         (after == SurfaceType::air || after == SurfaceType::trunk);
}

void to_json(Json& json, const SegmentLayout& segment) {
  json = Json::object();
  json["animal"] = segment.animal;
  // Rounded to four decimals as a double, since a float such as 12.3f would otherwise be written
  // with its trailing error digits. A length with more decimals comes back slightly changed.
  json["zPos"] = std::round(static_cast<double>(segment.zPos) * 1e4) / 1e4;
  if (!segment.notes.empty()) json["notes"] = segment.notes;
  json["root"] = segment.root;
}

void from_json(const Json& json, SegmentLayout& segment) {
  segment.animal = content::Get<Animals>(json, "animal");
  segment.zPos = content::Get<float>(json, "zPos");
  // The negated test also turns away NaN, which a plain "<= 0" would let through.
  if (!(segment.zPos > 0.0f)) throw ContentError("zPos", "must be above 0");
  segment.notes = content::GetOr<std::string>(json, "notes", "");
  segment.root = content::Get<LayoutNode>(json, "root");
}

namespace content {

std::string SegmentAssetName(Animals animal) {
  return "segments/" + std::string(AnimalName(animal));
}

std::filesystem::path SegmentFilePath(const std::filesystem::path& assetRoot, Animals animal) {
  return assetRoot / (SegmentAssetName(animal) + ".json");
}

std::optional<SegmentLayout> LoadSegment(const std::filesystem::path& assetRoot, Animals animal,
                                         std::string& error) {
  return LoadJson(SegmentFilePath(assetRoot, animal), SegmentAssetName(animal), error,
                  [animal](const Json& json) {
                    auto segment = json.get<SegmentLayout>();
                    // Catches a template saved under the wrong name, such as a Shark template in
                    // the Duck's file, which would otherwise pass with the wrong length and
                    // surface.
                    if (segment.animal != animal) {
                      throw ContentError("animal", "is " + std::string(AnimalName(segment.animal)) +
                                                       ", not " + std::string(AnimalName(animal)));
                    }
                    return segment;
                  });
}

}  // namespace content
