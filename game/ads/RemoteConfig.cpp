/*
 * Holds two separate static records, each built with its defaults at first call.
 */
#include "game/ads/RemoteConfig.h"

RemoteConfigSettings& RemoteConfig::_settings() {
  static RemoteConfigSettings settings;
  return settings;
}

RemoteConfigSettings& RemoteConfig::vornSettings() {
  static RemoteConfigSettings settings;
  return settings;
}
