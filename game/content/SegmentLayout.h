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
// Whether a segment of next, right after one of previous, leaves the racer no moment to turn:
// straight out of water onto a gap or the trunk bridge. Their creatures cannot swim, so turned in
// the water they sink or crawl, and a tap a moment late meets the gap or the bridge (which stops
// every other creature) with the swimmer. Sweeps of players a few tenths of a second late lost
// 25 to 47% of such races, against at most 12% for any other way into those segments. Levels keep
// the two apart.
bool NoMomentToTurn(Animals previous, Animals next);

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
