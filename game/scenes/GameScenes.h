// Registers the game's scenes with an engine: the boot scene (build index 0), which creates what
// outlives levels and moves on to the game scene (build index 1), built afresh for every attempt.
#pragma once

#include "engine/core/Engine.h"

namespace scenes {

constexpr int kBootScene = 0;
constexpr int kGameScene = 1;
constexpr int kItemUnlockScene = 2;

// The scenes a developer may start the app in instead of the boot scene, by name.
struct NamedScene {
  std::string_view name;
  int buildIndex;
};
inline constexpr NamedScene kDeveloperScenes[] = {{"item-unlock", kItemUnlockScene}};

void registerGameScenes(engine::Engine& engine);

}  // namespace scenes
