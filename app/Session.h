// What a run of the game shares between its headless and windowed forms: the stored settings in
// the data folder and the analytics record, made durable whenever the app pauses or quits.
#pragma once

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"

class Session {
 public:
  explicit Session(const std::filesystem::path& data);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Hooks the store to the engine's pause and quit notifications, points the platform services
  // at the data folder and registers the scenes.
  void attach(engine::Engine& engine);

 private:
  std::filesystem::path data_;
  engine::PrefsStore store_;
};
