/*
 * Refuses to play while inactive or disabled, and creates its voice on the mixer the audio system
 * holds at first use.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    Log::warning("Audio: a disabled audio source does not play");
    return;
  }
  voice().play();
}

AudioVoice& AudioSource::voice() const {
  if (!voice_) voice_ = std::make_unique<AudioVoice>(engine().system<AudioSystem>().mixer());
  return *voice_;
}

}  // namespace engine
