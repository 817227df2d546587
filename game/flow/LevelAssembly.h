// The steps of level assembly, on the level flow controller's tables and objects: loading the
// level sequence, choosing the level a stored index plays, laying a level's segments end to end
// with the monkey raise and the hunter variant, dressing the environment, and setting up the
// player and the course of a bonus visit. GameManager::SetLevel and SetBonusLevel run them.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/flow/Environments.h"
#include "game/flow/SequenceManager.h"
#include "game/flow/TrackManager.h"

class Character;

namespace assembly {

// A monkey segment lifts the row by the height of its climbing wall.
inline constexpr float kMonkeyRaise = 8.558f;
inline constexpr float kHunterChance = 0.1f;
// Where a hunter variant's tutorial trigger goes so that no racer reaches it.
inline constexpr float kUnreachableZ = -7500;
inline constexpr int kBonusCourseCount = 3;
inline constexpr float kBonusLane = -2.5f;
inline constexpr float kBonusSpeed = 10;

// The sequence at "Sequence/Sequence " + number. A missing one (or an asset of another type) is
// logged and "Sequence/Sequence 1" is played instead; nullptr only when that is missing too.
KALDOR::SequenceManager* LoadSequence(const std::string& number);

// The index into `_Levels` the stored level index plays: itself when the sequence holds it,
// otherwise (logged) wrapped into the repeating levels 6 to the last. -1 for an empty sequence.
int PlayableLevelIndex(const KALDOR::SequenceManager& sequence, int levelManager);
// An index of a sequence of count levels brought into range as the game's levels repeat: past
// the last level they start again at the loop start (or at 0 in a sequence that short).
int WrapLevelIndex(int index, int count);

// What laying out a row needs and changes.
struct Row {
  const std::vector<TrackManager>& tracks;  // indexed by Animals value
  glm::vec3& initialPos;                    // left at the row's end
  int levelCounter;                         // the level number, for the hunter variant
  engine::Transform* levels;                // parent of the placed segments
  engine::GameObject* finishLine;           // moved to the row's end
};

// Lays the level's segments end to end from initialPos, showing each creature's HUD button; one
// random draw per segment decides the hunter variant. Returns the placed copies in row order.
std::vector<engine::GameObject*> PlaceSegments(engine::Engine& engine, const KALDOR::Levels& level,
                                               const Row& row);

// Shows the side scenery and recolours the shared track materials and the sky.
void DressEnvironment(const KALDOR::Environments& environment, engine::Material* track,
                      engine::Material* sideTracks, engine::Camera* camera);

// The bonus course to play for a stored bonus number; a number outside 0..2 is logged and 0.
int BonusCourse(int stored);
// Shows course `number` among the children of bonusLevels.
void ShowBonusCourse(engine::GameObject& bonusLevels, int number);
// The player on a bonus course: in the course's lane (x = -2.5), free to move on every axis but
// upright.
void PlaceForBonus(Character& player);
// Course 0 swims with model 2, course 2 flies with model 3; course 1 keeps the model.
void SwapBonusModel(Character& player, int number);

}  // namespace assembly
