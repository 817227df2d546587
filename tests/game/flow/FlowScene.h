// A test fixture that plays the real game scene on the manual clock, with the stored settings in a
// fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/DesignEvents.h"
#include "engine/services/ProductEvents.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"
#include "game/core/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/UIManager.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/TempFolder.h"

class FlowScene : public ::testing::Test {
 protected:
  FlowScene() {
    store.open(folder.path());
    engine::Prefs::use(&store);
    scenes::registerGameScenes(engine);
    engine.system<engine::DesignEvents>().initialize();
    engine.system<engine::ProductEvents>().initialize();
  }
  ~FlowScene() override { engine::Prefs::use(nullptr); }

  // Builds the game scene afresh; its creation steps have run, its first frame has not.
  void Build() { engine.loadSceneNow(scenes::kGameScene); }
  // Builds the game scene and runs its first frame.
  void Load() {
    Build();
    engine.runFrame();
  }
  // Runs frames until the scene load asked for has happened, then the new scene's first frame.
  void RunToReload() {
    const int loads = engine.sceneLoads();
    for (int i = 0; i < 3 && engine.sceneLoads() == loads; ++i) engine.runFrame();
    ASSERT_GT(engine.sceneLoads(), loads) << "the scene was not reloaded";
    engine.runFrame();
  }
  void RunSeconds(double seconds) { engine.runFrames(static_cast<int>(seconds * 60 + 0.5)); }

  GameManager& Game() { return *GameManager::Instance(); }
  UIManager& Hud() { return *UIManager::Instance(); }
  Wallet& Coins() { return *Wallet::Instance(); }

  static int Stored(std::string_view key, int fallback = -1) {
    return engine::Prefs::getInt(key, fallback);
  }
  static void Store(std::string_view key, int value) { engine::Prefs::setInt(key, value); }
  static bool StoredBool(std::string_view key) { return StoredSettings::GetBool(key); }

  TempFolder folder;
  engine::PrefsStore store;
  engine::Engine engine;
};
