/*
 * Starts with a silent mixer so mixer_ is set from construction, and carries the pause state over
 * when the mixer is replaced.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/SilentMixer.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem::AudioSystem(Engine&) : mixer_(std::make_shared<SilentMixer>()) {}

void AudioSystem::openDevice(bool silent) {
  const bool wasPaused = mixer_->isPaused();
  mixer_ = AudioMixer::create(silent);
  mixer_->setPaused(wasPaused);
}

void AudioSystem::animate(const Time& time) {
  mixer_->advance(time.unscaledDeltaTime);
}

}  // namespace engine
