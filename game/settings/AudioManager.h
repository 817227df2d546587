// The game's sound service: plays sounds by name from its sound table, starts a random music
// theme, keeps the player's mute and vibration choices and plays haptic presets.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/services/Haptics.h"

// One entry of the sound table.
struct Sound {
  std::string name;
  std::shared_ptr<const engine::AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  engine::Ref<engine::AudioSource> source;
};

class AudioManager : public engine::Component {
 public:
  static inline engine::Ref<AudioManager> instance;
  static engine::Ref<AudioManager> Instance();

  std::vector<std::shared_ptr<const engine::AudioClip>> themes;
  std::vector<Sound> sounds;
  // [0] shown when sound is on, [1] when muted.
  std::array<engine::Ref<engine::GameObject>, 2> soundButtons;
  // [0] shown when vibration is on, [1] when off.
  std::array<engine::Ref<engine::GameObject>, 2> vibrationButtons;
  bool isMute = false;
  bool isVibration = true;

  void Play(std::string_view name);
  void Stop(std::string_view name);
  void MuteToggle();
  void VibrateToggle();
  void OnVibrate(engine::HapticPreset preset);

  void awake() override;
  void start() override;

 private:
  Sound* find(std::string_view name);
  static void show(const std::array<engine::Ref<engine::GameObject>, 2>& pair, bool first);
};
