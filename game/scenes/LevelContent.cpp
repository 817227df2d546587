/*
 * Gathers the level's objects, templates and materials into a LevelContent, whose ApplyTo copies
 * most of them into the flow controller. Segments become templates, sceneries and bonus courses
 * become inactive holders filled through DeferredBuild, and the start and finish lines are built
 * at once. The templates and scenery builders point into the content LevelLayouts keeps, so
 * nothing is copied. Component factories are registered first, since building a node looks them up
 * by name.
 */
#include "game/scenes/LevelContent.h"

#include <string>

#include "game/flow/GameManager.h"
#include "game/scenes/DeferredBuild.h"
#include "game/scenes/LayoutBuilder.h"
#include "game/scenes/LevelComponents.h"
#include "game/scenes/LevelLayouts.h"

namespace {

engine::GameObject& Node(engine::Engine& engine, const std::string& name,
                         engine::Transform* parent) {
  return engine.createObject(name, parent);
}

// An inactive holder that builds its contents when shown.
engine::GameObject& Deferred(engine::Engine& engine, const std::string& name,
                             engine::Transform& parent,
                             std::function<void(engine::GameObject&)> build) {
  engine::GameObject& holder = Node(engine, name, &parent);
  // Done before DeferredBuild is added, so the holder is already inactive while the build function
  // is still unset.
  holder.setActive(false);
  holder.addComponent<DeferredBuild>().build = std::move(build);
  return holder;
}

void BuildScenery(const EnvironmentTable::SideScenery& scenery, engine::GameObject& holder) {
  const LayoutBuilder builder(holder.engine());
  builder.Build(scenery.ground, &holder.transform());
  // With a step of zero or less the loop below would not reach its end, so such scenery has only
  // its ground.
  if (scenery.tileLength <= 0) return;
  // The end is left out, but the last tile may reach past it: start 0, length 100 and tile length
  // 30 give tiles at 0, 30, 60 and 90.
  for (float z = scenery.start; z < scenery.start + scenery.length; z += scenery.tileLength) {
    engine::GameObject& tile = builder.Build(scenery.tile, &holder.transform());
    // Adds z to the authored position, so an offset in the tile's layout is kept.
    tile.transform().setLocalPosition(tile.transform().localPosition() + glm::vec3(0, 0, z));
  }
}

}  // namespace

// The start line, the trunk material and the trunk template are not passed on; they stay in the
// LevelContent.
void LevelContent::ApplyTo(GameManager& flow) const {
  flow._TrackManager = tracks;
  flow._Environments = environments;
  flow.levels = levels;
  flow.bonusLevels = bonusLevels;
  flow.finishLine = finishLine;
  flow.track = track;
  flow.sideTracks = sideTracks;
}

LevelContent BuildLevelContent(engine::Engine& engine, engine::Transform* parent) {
  RegisterLevelComponents();
  const ContentSet& content = LevelLayouts::Content();
  LevelContent level;
  engine.beginBuild();

  // Sized for every creature up front so that the index matches the Animals value. A creature
  // without a segment keeps its place and name, with no template set.
  level.tracks.resize(kAnimalCount);
  for (int i = 0; i < kAnimalCount; ++i) {
    const std::string name(AnimalName(static_cast<Animals>(i)));
    level.tracks[i].name = name;
    if (const auto& segment = content.segments[i]) {
      level.tracks[i].animalTrack = LayoutBuilder::MakeTemplate(name + " segment", segment->root);
      level.tracks[i].zPos = segment->zPos;
    }
  }

  level.levels = Node(engine, "Levels", parent);

  engine::GameObject& sceneries = Node(engine, "Environments", parent);
  if (content.environments) {
    for (const auto& entry : content.environments->environments) {
      KALDOR::Environments environment;
      environment.name = entry.name;
      environment.trackColor = entry.trackColor;
      environment.sideTrackColors = entry.sideTrackColors;
      environment.skyColor = entry.skyColor;
      // The address of the stored entry, not of a loop copy, so it is still valid when the holder
      // is shown later.
      const EnvironmentTable::SideScenery* scenery = &entry.sideEnvironment;
      environment.sideEnvironment =
          Deferred(engine, entry.name, sceneries.transform(),
                   [scenery](engine::GameObject& holder) { BuildScenery(*scenery, holder); });
      level.environments.push_back(std::move(environment));
    }
  }

  engine::GameObject& bonus = Node(engine, "Bonus levels", parent);
  level.bonusLevels = bonus;
  for (int number = 0; number < ContentSet::kBonusCourseCount; ++number) {
    // Captures only the number, so the course is not read until its holder is shown; one that
    // cannot be read leaves the holder empty.
    Deferred(engine, ContentSet::BonusAssetName(number), bonus.transform(),
             [number](engine::GameObject& holder) {
               if (const LayoutNode* root = LevelLayouts::BonusCourse(number))
                 LayoutBuilder(holder.engine()).Build(*root, &holder.transform());
             });
  }

  const LayoutBuilder builder(engine);
  if (const LayoutNode* start = content.Prop("StartLine"))
    level.startLine = builder.Build(*start, parent);
  if (const LayoutNode* finish = content.Prop("FinishLine"))
    level.finishLine = builder.Build(*finish, parent);
  level.trunkTemplate = LevelLayouts::Prop("TrunkBridge");

  level.track = LevelLayouts::Material(engine, "Track");
  level.sideTracks = LevelLayouts::Material(engine, "SideTrack");
  level.trunk = LevelLayouts::Material(engine, "Trunk");
  engine.endBuild();
  return level;
}
