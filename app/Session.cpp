/*
 * Ties the settings store and the analytics record to one run: the constructor opens the store and
 * installs it in Prefs, attach() adds a flush and a sync on pause and quit, and the destructor
 * flushes once more and detaches the store.
 */
#include "app/Session.h"

#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/AppServices.h"
#include "engine/services/Configuration.h"
#include "engine/services/LogConsole.h"
#include "game/scenes/GameScenes.h"

Session::Session(const std::filesystem::path& data) : data_(data) {
  store_.open(data);
  engine::Prefs::use(&store_);
}

Session::~Session() {
  // The flush needs the store still installed, and Prefs must let go of it before store_ is
  // destroyed after this body.
  engine::Prefs::flush();
  engine::Prefs::use(nullptr);
}

void Session::attach(engine::Engine& engine) {
  // Read now, so the log masks the configured secrets from the first line on.
  engine.system<engine::Configuration>();
  engine.system<engine::LogConsole>();
  engine.system<engine::AppServices>().setDataFolder(data_);
  engine.system<engine::AnalyticsLog>().open(data_);
  engine::AnalyticsLog* analytics = &engine.system<engine::AnalyticsLog>();
  engine.addAppPauseListener([analytics](bool paused) {
    if (!paused) return;
    engine::Prefs::flush();
    analytics->sync();
  });
  engine.addQuitListener([analytics] {
    engine::Prefs::flush();
    analytics->sync();
  });
  scenes::registerGameScenes(engine);
}
