/*
 * Fills a ContentSet from the files under one asset root and carries on past a file that fails.
 * Both load functions start from an empty set and hand it through the helpers, which add what they
 * read or append the error text to loadFaults. An asset name serves twice, as the file's path
 * without ".json" and as the name that Prop searches for. Failed sequences, courses and props
 * leave no gap in their lists, so a position there is no file number.
 */
#include "game/content/ContentSet.h"

#include "game/content/LayoutJson.h"
#include "game/content/SequenceFile.h"

std::string ContentSet::BonusAssetName(int number) {
  return "bonus/Bonus" + std::to_string(number);
}

std::string ContentSet::PropAssetName(const std::string& prop) {
  return "props/" + prop;
}

namespace {

void LoadSequences(const std::filesystem::path& assetRoot, ContentSet& set) {
  std::string error;
  for (int number = 1; number <= content::kSequenceCount; ++number) {
    if (auto sequence = content::LoadSequence(assetRoot, number, error)) {
      set.sequences.push_back({content::SequenceAssetName(number), std::move(*sequence)});
    } else {
      set.loadFaults.push_back(error);
    }
  }
}

void LoadSegmentsAndTables(const std::filesystem::path& assetRoot, ContentSet& set) {
  std::string error;
  // Holds `error` by reference, so it records whatever text the latest failed load left there.
  auto noteFault = [&] { set.loadFaults.push_back(error); };
  for (int i = 0; i < kAnimalCount; ++i) {
    // Stored at the creature's own index, so a failed template leaves an empty slot and the others
    // keep their places.
    set.segments[i] = content::LoadSegment(assetRoot, static_cast<Animals>(i), error);
    if (!set.segments[i]) noteFault();
  }
  if (!(set.environments = content::LoadEnvironments(assetRoot, error))) noteFault();
  if (!(set.materials = content::LoadMaterials(assetRoot, error))) noteFault();
  if (!(set.tuning = content::LoadRacerTuning(assetRoot, error))) noteFault();
}

void LoadBonusCourses(const std::filesystem::path& assetRoot, ContentSet& set) {
  std::string error;
  for (int number = 0; number < ContentSet::kBonusCourseCount; ++number) {
    if (auto course = ContentSet::LoadBonusCourse(assetRoot, number, error)) {
      set.bonusCourses.push_back({ContentSet::BonusAssetName(number), std::move(*course)});
    } else {
      set.loadFaults.push_back(error);
    }
  }
}

void LoadProps(const std::filesystem::path& assetRoot, ContentSet& set) {
  std::string error;
  for (const char* prop : ContentSet::kPropNames) {
    const std::string name = ContentSet::PropAssetName(prop);
    if (auto root = content::LoadLayoutFile(assetRoot / (name + ".json"), name, error)) {
      set.props.push_back({name, std::move(*root)});
    } else {
      set.loadFaults.push_back(error);
    }
  }
}

}  // namespace

ContentSet ContentSet::Load(const std::filesystem::path& assetRoot) {
  ContentSet set;
  LoadSequences(assetRoot, set);
  LoadSegmentsAndTables(assetRoot, set);
  LoadBonusCourses(assetRoot, set);
  LoadProps(assetRoot, set);
  return set;
}

ContentSet ContentSet::LoadForPlay(const std::filesystem::path& assetRoot) {
  ContentSet set;
  LoadSegmentsAndTables(assetRoot, set);
  LoadProps(assetRoot, set);
  return set;
}

std::optional<LayoutNode> ContentSet::LoadBonusCourse(const std::filesystem::path& assetRoot,
                                                      int number, std::string& error) {
  const std::string name = BonusAssetName(number);
  return content::LoadLayoutFile(assetRoot / (name + ".json"), name, error);
}

// Takes the bare name: "Javelin" is sought as "props/Javelin". The pointer leads into `props` and
// is valid only while that list is unchanged.
const LayoutNode* ContentSet::Prop(const std::string& prop) const {
  const std::string name = PropAssetName(prop);
  for (const auto& entry : props) {
    if (entry.name == name) return &entry.value;
  }
  return nullptr;
}
