// What the game scene needs of the authored level content, built under one parent: the segment
// table (a template and a length per creature), the twelve environments with their side scenery
// (inactive), the three bonus courses (inactive, under "Bonus levels"), the start area, the
// finish line with its LevelFinishManager, the node the placed segments go under, and the shared
// materials the environments recolour.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/flow/Environments.h"
#include "game/flow/TrackManager.h"

class GameManager;

struct LevelContent {
  std::vector<TrackManager> tracks;                // indexed by Animals value
  std::vector<KALDOR::Environments> environments;  // indexed by EnvironmentType value
  engine::Ref<engine::GameObject> levels;          // parent of the placed segments
  engine::Ref<engine::GameObject> bonusLevels;     // the bonus courses, in bonus order
  engine::Ref<engine::GameObject> startLine;
  engine::Ref<engine::GameObject> finishLine;
  std::shared_ptr<engine::Material> track;       // "Track"
  std::shared_ptr<engine::Material> sideTracks;  // "SideTrack"
  std::shared_ptr<engine::Material> trunk;       // "Trunk"
  engine::Template trunkTemplate;                // a fresh trunk bridge for revives

  // Fills the level flow controller's assembly fields: the tables, the nodes, the finish line and
  // the shared materials.
  void ApplyTo(GameManager& flow) const;
};

LevelContent BuildLevelContent(engine::Engine& engine, engine::Transform* parent = nullptr);
