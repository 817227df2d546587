/*
 * Provides the steps from which a regular level or a bonus course is put together. For a regular
 * level, a sequence is loaded, an index is brought into its range, the segments are laid end to
 * end along z, and the environment is applied. For a bonus course, a stored number is checked,
 * then the course, the player's lane and the player's model are set from it. Bad stored values and
 * missing assets are logged and mostly replaced by a playable choice; null or -1 means there is
 * nothing to play.
 */
#include "game/flow/LevelAssembly.h"

#include "engine/assets/Assets.h"
#include "game/content/LevelDataJson.h"
#include "game/flow/HudLink.h"
#include "game/race/Character.h"
#include "game/race/hazards/ElephantObstacles.h"

namespace assembly {
namespace {

constexpr const char* kSequencePath = "Sequence/Sequence ";
constexpr const char* kFirstSequence = "1";

std::string Name(const KALDOR::SequenceManager& sequence) {
  return sequence.assetPath().empty() ? "the level sequence" : sequence.assetPath();
}

// The test for i being nonzero has to stand before the read of segment i - 1. With a low enough
// draw, an Elephant straight after a Leopard qualifies at levelCounter 4 but not at 3.
bool HunterVariant(float draw, int i, const Row& row, const KALDOR::Levels& level) {
  const Animals animal = level._Tracks[i]._Animals;
  return draw < kHunterChance && i != 0 && row.levelCounter > 3 &&
         (animal == Animals::Elephant || animal == Animals::Bull) &&
         level._Tracks[i - 1]._Animals == Animals::Leopard;
}

}  // namespace

KALDOR::SequenceManager* LoadSequence(const std::string& number) {
  const std::string path = kSequencePath + number;
  if (auto* sequence = engine::Assets::load<KALDOR::SequenceManager>(path)) return sequence;
  const std::string fallback = std::string(kSequencePath) + kFirstSequence;
  engine::Log::error("No level sequence at \"" + path + "\"; playing " + fallback);
  // When sequence 1 was the one asked for, a second load of the same path would be pointless.
  if (path == fallback) return nullptr;
  auto* sequence = engine::Assets::load<KALDOR::SequenceManager>(fallback);
  if (!sequence) engine::Log::error("No level sequence at \"" + fallback + "\" either");
  return sequence;
}

int PlayableLevelIndex(const KALDOR::SequenceManager& sequence, int levelManager) {
  const int count = static_cast<int>(sequence._Levels.size());
  if (levelManager >= 0 && levelManager < count) return levelManager;
  // Must be settled before WrapLevelIndex, which would otherwise take a remainder by zero.
  if (count == 0) {
    engine::Log::error(Name(sequence) + " holds no levels");
    return -1;
  }
  const int wrapped = WrapLevelIndex(levelManager, count);
  engine::Log::error("Level index " + std::to_string(levelManager) + " is outside the " +
                     std::to_string(count) + " levels of " + Name(sequence) +
                     "; playing level index " + std::to_string(wrapped));
  return wrapped;
}

int WrapLevelIndex(int index, int count) {
  if (index >= 0 && index < count) return index;
  const int loopStart =
      count > KALDOR::SequenceManager::kLoopStart ? KALDOR::SequenceManager::kLoopStart : 0;
  // Past the end, play repeats from loopStart, not from the first level. Were the loop to start at
  // 5 with 20 levels, the span would be 15 and index 22 would give 5 + 17 % 15 = 7. Adding the
  // span corrects the negative remainder C++ gives for low indexes: -1 leads to -6, then 9, then
  // level 14. The wider type keeps the subtraction from overflowing.
  const long long span = count - loopStart;
  return loopStart +
         static_cast<int>(((static_cast<long long>(index) - loopStart) % span + span) % span);
}

std::vector<engine::GameObject*> PlaceSegments(engine::Engine& engine, const KALDOR::Levels& level,
                                               const Row& row) {
  std::vector<engine::GameObject*> placed;
  const int count = static_cast<int>(level._Tracks.size());
  for (int i = 0; i < count; ++i) {
    const KALDOR::Tracks& segment = level._Tracks[i];
    const auto entry = static_cast<size_t>(segment._Animals);
    // Done before the template check, so the creature's button appears even when its segment
    // cannot be placed.
    hud::ActivateAnimalButton(segment._Animals);
    if (entry >= row.tracks.size() || !row.tracks[entry].animalTrack) {
      engine::Log::error("No segment template for " + std::string(AnimalName(segment._Animals)));
      engine.random().value();  // the later segments draw as they would have
      continue;
    }
    const TrackManager& track = row.tracks[entry];
    engine::GameObject& copy = track.animalTrack.instantiate(engine);
    engine::Transform& t = copy.transform();
    engine::Transform* tutorial = t.childCount() > 0 ? &t.child(0) : nullptr;
    if (segment.isTutorial && tutorial) tutorial->gameObject().setActive(true);

    glm::vec3 position = row.initialPos;
    if (segment._Animals == Animals::Monkey) position.y += kMonkeyRaise;
    t.setPosition(position);
    // The running position marks where the next segment starts. From z 0, lengths of 40 and 60 put
    // segments at 0 and 40 and the finish line at 100. A skipped segment does not advance it and
    // so leaves no gap.
    row.initialPos = t.position() + glm::vec3(0, 0, track.zPos);

    // Drawn for each placed segment, whether or not it can be a hunter, so the number of draws
    // depends on the segment count alone.
    const float draw = engine.random().value();
    if (HunterVariant(draw, i, row, level)) {
      if (auto* obstacles = copy.getComponent<ElephantObstacles>()) obstacles->isHunter = true;
      if (segment.isTutorial && tutorial) {
        const glm::vec3 local = tutorial->localPosition();
        tutorial->setLocalPosition({local.x, local.y, kUnreachableZ});
      }
    }

    if (row.levels) t.setParent(row.levels, true);
    placed.push_back(&copy);
  }
  // An empty level leaves the finish line where it was.
  if (count > 0 && row.finishLine) row.finishLine->transform().setPosition(row.initialPos);
  return placed;
}

void DressEnvironment(const KALDOR::Environments& environment, engine::Material* track,
                      engine::Material* sideTracks, engine::Camera* camera) {
  if (engine::GameObject* scenery = environment.sideEnvironment.get()) scenery->setActive(true);
  if (track) track->setColor("_Color", environment.trackColor);
  if (sideTracks) sideTracks->setColor("_Color", environment.sideTrackColors);
  if (camera) camera->setBackgroundColor(environment.skyColor);
}

// GameManager::OnBonusLossIt also counts an out-of-range value as course 0; the two must agree, or
// the wrong course would follow. A stored 3 plays course 0.
int BonusCourse(int stored) {
  if (stored >= 0 && stored < kBonusCourseCount) return stored;
  engine::Log::error("Stored bonus course " + std::to_string(stored) +
                     " is none of 0 to 2; playing course 0");
  return 0;
}

void ShowBonusCourse(engine::GameObject& bonusLevels, int number) {
  engine::Transform& courses = bonusLevels.transform();
  // A number without a matching child shows nothing; courses already active are not switched off.
  if (number < courses.childCount()) courses.child(number).gameObject().setActive(true);
}

void PlaceForBonus(Character& player) {
  engine::Transform& t = player.transform();
  glm::vec3 position = t.position();
  position.x = kBonusLane;
  // A player with a physics body is moved through that body, and its constraints are set to
  // rotation alone; otherwise the transform is moved directly. Height and z stay as they were.
  if (player.rb) {
    player.rb->setPosition(position);
    player.rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  } else {
    t.setPosition(position);
  }
}

void SwapBonusModel(Character& player, int number) {
  if (number == 1 || player.transform().childCount() == 0) return;
  engine::Transform& models = player.transform().child(0);
  // Course 0 shows model 2 and course 2 shows model 3, while course 1 keeps the current one. The
  // child count is checked before model 0 is hidden, so a missing model does not leave the player
  // invisible.
  const int shown = number == 0 ? 2 : 3;
  if (models.childCount() <= shown) return;
  models.child(0).gameObject().setActive(false);
  models.child(shown).gameObject().setActive(true);
}

}  // namespace assembly
