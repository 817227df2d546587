/*
 * Gives every entry of the sound table its own audio source on awake, then restores the stored
 * mute and vibration choices and starts the theme unless muted. The table must be filled before
 * that, because Play and Stop skip an entry without a source. The toggles flip a choice, store it
 * and apply it at once.
 */
#include "game/settings/AudioManager.h"

#include "game/core/LazyInstance.h"
#include "game/core/StoredKeys.h"
#include "game/core/StoredSettings.h"

engine::Ref<AudioManager> AudioManager::Instance() {
  return LazyInstance(instance);
}

void AudioManager::awake() {
  for (Sound& s : sounds) {
    auto& source = gameObject().addComponent<engine::AudioSource>();
    source.setClip(s.clip);
    source.setVolume(s.volume);
    source.setPitch(s.pitch);
    source.setLoop(s.loop);
    s.source = source;
  }
  isMute = StoredSettings::GetBool(StoredKeys::IsMute, false);
  // show only switches one object of the pair on and never hides the other, so both should begin
  // hidden.
  show(soundButtons, !isMute);
  isVibration = StoredSettings::GetBool(StoredKeys::IsVibration, true);
  show(vibrationButtons, isVibration);
  if (isMute) {
    Stop("Theme");
  } else {
    Play("Theme");
  }
}

void AudioManager::start() {
  engine().system<engine::Haptics>().setEnabled(isVibration);
}

void AudioManager::show(const std::array<engine::Ref<engine::GameObject>, 2>& pair, bool first) {
  if (auto* shown = pair[first ? 0 : 1].get()) shown->setActive(true);
}

Sound* AudioManager::find(std::string_view name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  engine::Log::warning("AudioManager: no sound named \"" + std::string(name) + "\"");
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (isMute) return;
  Sound* s = find(name);
  if (!s || !s->source) return;
  // The draw is among the first three clips; with fewer, the theme keeps the clip from its table
  // entry.
  if (name == "Theme" && themes.size() >= 3)
    s->source->setClip(themes[engine().random().range(0, 3)]);
  s->source->play();
}

void AudioManager::Stop(std::string_view name) {
  if (Sound* s = find(name); s && s->source) s->source->stop();
}

void AudioManager::MuteToggle() {
  isMute = !isMute;
  StoredSettings::SetBool(StoredKeys::IsMute, isMute);
  // Only the theme is stopped. Other sounds already running are left alone, and Play refuses new
  // ones.
  if (isMute) {
    Stop("Theme");
  } else {
    Play("Theme");
  }
}

void AudioManager::VibrateToggle() {
  isVibration = !isVibration;
  StoredSettings::SetBool(StoredKeys::IsVibration, isVibration);
  engine().system<engine::Haptics>().setEnabled(isVibration);
}

void AudioManager::OnVibrate(engine::HapticPreset preset) {
  engine().system<engine::Haptics>().play(preset);
}
