// The authored content the game scene is built from (segment templates, bonus courses, props,
// environments, materials, racer tuning), read and parsed once per process and asset root; the
// scene builders make fresh objects from it at every scene load.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/content/ContentSet.h"

class LevelLayouts {
 public:
  // What every scene is built from, under the engine's asset root (the level sequences are read
  // as assets of their own, the bonus courses below); what could not be read is missing.
  static const ContentSet& Content();
  // Bonus course `number`, read on first ask (most runs never play one); nullptr, said once,
  // when it cannot be read.
  static const LayoutNode* BonusCourse(int number);
  // A template of the prop of this name ("Javelin", "TrunkBridge", ...); empty when missing.
  static engine::Template Prop(const std::string& name);
  // The engine's material of this name, made from the material table on first use; a name the
  // table does not hold gives a plain white material.
  static std::shared_ptr<engine::Material> Material(engine::Engine& engine, std::string_view name);
};
