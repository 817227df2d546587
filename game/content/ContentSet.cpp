#include "game/content/ContentSet.h"

#include "game/content/LayoutJson.h"
#include "game/content/SequenceFile.h"

std::string ContentSet::BonusAssetName(int number) {
  return "bonus/Bonus" + std::to_string(number);
}

std::string ContentSet::PropAssetName(const std::string& prop) {
  return "props/" + prop;
}

ContentSet ContentSet::Load(const std::filesystem::path& assetRoot) {
  ContentSet set;
  std::string error;
  auto noteFault = [&] { set.loadFaults.push_back(error); };

  for (int number = 1; number <= content::kSequenceCount; ++number) {
    if (auto sequence = content::LoadSequence(assetRoot, number, error)) {
      set.sequences.push_back({content::SequenceAssetName(number), std::move(*sequence)});
    } else {
      noteFault();
    }
  }
  for (int i = 0; i < kAnimalCount; ++i) {
    set.segments[i] = content::LoadSegment(assetRoot, static_cast<Animals>(i), error);
    if (!set.segments[i]) noteFault();
  }
  if (!(set.environments = content::LoadEnvironments(assetRoot, error))) noteFault();
  if (!(set.materials = content::LoadMaterials(assetRoot, error))) noteFault();
  if (!(set.tuning = content::LoadRacerTuning(assetRoot, error))) noteFault();
  for (int number = 0; number < kBonusCourseCount; ++number) {
    const std::string name = BonusAssetName(number);
    if (auto course = content::LoadLayoutFile(assetRoot / (name + ".json"), name, error)) {
      set.bonusCourses.push_back({name, std::move(*course)});
    } else {
      noteFault();
    }
  }
  for (const char* prop : kPropNames) {
    const std::string name = PropAssetName(prop);
    if (auto root = content::LoadLayoutFile(assetRoot / (name + ".json"), name, error)) {
      set.props.push_back({name, std::move(*root)});
    } else {
      noteFault();
    }
  }
  return set;
}

const LayoutNode* ContentSet::Prop(const std::string& prop) const {
  const std::string name = PropAssetName(prop);
  for (const auto& entry : props) {
    if (entry.name == name) return &entry.value;
  }
  return nullptr;
}
