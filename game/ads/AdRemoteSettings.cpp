/*
 * Looks key up in the current engine's analytics suite, with defaultValue as the fallback.
 */
#include "game/ads/AdRemoteSettings.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsSuite.h"

int AdRemoteSetting::Read() const {
  return engine::Engine::current().system<engine::AnalyticsSuite>().remoteSettings().getInt(
      key, defaultValue);
}
