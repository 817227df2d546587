// The framework's simpler sound service: a table of named sounds, each on a child object of its
// own, played and stopped by name. Names not in the table are ignored.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"

namespace KALDOR {

struct Sound {
  std::string _name;
  std::shared_ptr<const engine::AudioClip> _clip;
  float _volume = 1;
  float _pitch = 1;
  engine::Ref<engine::AudioSource> _source;
};

class AudioManager : public Singleton<AudioManager> {
 public:
  std::vector<Sound> _sounds;

  void Play(std::string_view name);
  void Stop(std::string_view name);

 protected:
  void OnAwake() override;

 private:
  Sound* find(std::string_view name);
};

}  // namespace KALDOR
