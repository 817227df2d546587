#include "engine/audio/SilentMixer.h"

#include <cmath>
#include <utility>

namespace engine {

AudioMixer::VoiceId SilentMixer::addVoice() {
  voices_[nextVoice_] = Voice{};
  return nextVoice_++;
}

void SilentMixer::removeVoice(VoiceId voice) {
  voices_.erase(voice);
}

void SilentMixer::play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                       const Playback& playback) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const bool audible = clip && clip->frames() > 0;
  it->second = Voice{std::move(clip), playback, 0, audible};
}

void SilentMixer::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.playing = false;
  it->second.position = 0;
}

void SilentMixer::setVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.playback.volume = volume;
}

bool SilentMixer::isPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing;
}

double SilentMixer::position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && it->second.playing ? it->second.position : 0;
}

void SilentMixer::advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  for (auto& [id, voice] : voices_) {
    if (!voice.playing) continue;
    const double length = voice.clip->lengthSeconds();
    voice.position += seconds * voice.playback.pitch;
    if (voice.position < length) continue;
    if (voice.playback.loop) {
      voice.position = std::fmod(voice.position, length);
    } else {
      voice.playing = false;
      voice.position = 0;
    }
  }
}

}  // namespace engine
