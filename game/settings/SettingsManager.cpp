/*
 * Connects the settings controls to the shared GameSettings instance and the engine's systems. The
 * instance may be null, so each use of it is guarded.
 */
#include "game/settings/SettingsManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/services/AppServices.h"
#include "engine/services/Haptics.h"
#include "game/settings/kaldor/GameSettings.h"

using KALDOR::GameSettings;

void SettingsManager::start() {
  if (auto settings = GameSettings::Instance())
    engine().system<engine::AudioSystem>().setPaused(settings->soundStatus);
}

// The audio system's state leads and the settings copy it, so a stored true means paused. Without
// settings the pause still flips.
void SettingsManager::ToggleSound() {
  auto& audio = engine().system<engine::AudioSystem>();
  audio.setPaused(!audio.paused());
  if (auto settings = GameSettings::Instance()) settings->SoundStatus(audio.paused());
}

// The settings lead here: the switch is flipped and stored first, then the haptics take the new
// value. Without settings nothing changes.
void SettingsManager::ToggleVibrate() {
  auto settings = GameSettings::Instance();
  if (!settings) return;
  settings->VibrateStatue(!settings->vibrateStatus);
  engine().system<engine::Haptics>().setEnabled(settings->vibrateStatus);
}

void SettingsManager::OpenPrivacyPolicy() {
  if (auto settings = GameSettings::Instance())
    engine().system<engine::AppServices>().openUrl(settings->PrivacyPolicy());
}

void SettingsManager::OpenAppURL() {
  if (auto settings = GameSettings::Instance())
    engine().system<engine::AppServices>().openUrl(settings->AppUrl());
}

void SettingsManager::OpenMoreGames() {
  if (auto settings = GameSettings::Instance())
    engine().system<engine::AppServices>().openUrl(settings->MoreGames());
}
