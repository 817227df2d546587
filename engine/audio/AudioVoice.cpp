/*
 * Forwards playback to one mixer slot, taken at construction and given back at destruction. The
 * mixer is locked for each call, so a voice that outlives it does nothing.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <utility>

namespace engine {

AudioVoice::AudioVoice(const std::shared_ptr<AudioMixer>& mixer) : mixer_(mixer) {
  if (mixer) voice_ = mixer->addVoice();
}

AudioVoice::~AudioVoice() {
  if (auto mixer = mixer_.lock()) mixer->removeVoice(voice_);
}

void AudioVoice::setClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioVoice::setVolume(float volume) {
  playback_.volume = std::clamp(volume, 0.0f, 1.0f);
  if (auto mixer = mixer_.lock()) mixer->setVolume(voice_, playback_.volume);
}

void AudioVoice::setPitch(float pitch) {
  // Only stored here; play() hands it to the mixer, whereas volume reaches a sounding voice at
  // once.
  playback_.pitch = std::clamp(pitch, 0.1f, 3.0f);
}

void AudioVoice::play() {
  if (auto mixer = mixer_.lock()) mixer->play(voice_, clip_, playback_);
}

void AudioVoice::stop() {
  if (auto mixer = mixer_.lock()) mixer->stop(voice_);
}

bool AudioVoice::isPlaying() const {
  auto mixer = mixer_.lock();
  return mixer && mixer->isPlaying(voice_);
}

}  // namespace engine
