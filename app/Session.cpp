#include "app/Session.h"

#include "engine/prefs/Prefs.h"
#include "game/scenes/GameScenes.h"

Session::Session(const std::filesystem::path& data) {
  store_.open(data);
  engine::Prefs::use(&store_);
}

Session::~Session() {
  engine::Prefs::flush();
  engine::Prefs::use(nullptr);
}

void Session::attach(engine::Engine& engine) {
  engine.addAppPauseListener([](bool paused) {
    if (paused) engine::Prefs::flush();
  });
  engine.addQuitListener([] { engine::Prefs::flush(); });
  scenes::registerGameScenes(engine);
}
