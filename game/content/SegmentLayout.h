// A segment template as authored in assets/segments/<Creature>.json: the creature it is built
// for, its length along the race direction and its node tree. The tree's root is the template
// object; its first child is the tutorial trigger, inactive in the template.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/content/ContentJson.h"
#include "game/content/LayoutNode.h"
#include "game/race/Animals.h"
#include "game/race/SurfaceType.h"

struct SegmentLayout {
  Animals animal = Animals::Leopard;
  float zPos = 0.0f;  // the next segment starts this far ahead of this one's origin
  std::string notes;  // the designer's description; the game does not read it
  LayoutNode root;

  bool operator==(const SegmentLayout&) const = default;
};

// The surface of the segment built for `animal`: ground for the leopard, elephant, bull and
// monkey, water for the shark and the duck, air for the bird, snake and spider, and the
// creature's own surface for the others.
SurfaceType SegmentSurface(Animals animal);

void to_json(Json& json, const SegmentLayout& segment);
void from_json(const Json& json, SegmentLayout& segment);

namespace content {

// "segments/Shark": names the template in messages.
std::string SegmentAssetName(Animals animal);
std::filesystem::path SegmentFilePath(const std::filesystem::path& assetRoot, Animals animal);

// Reads the template of `animal` from the asset root; the file must be built for that creature.
// On failure logs and returns the reason in `error`, naming the file.
std::optional<SegmentLayout> LoadSegment(const std::filesystem::path& assetRoot, Animals animal,
                                         std::string& error);

}  // namespace content
