/*
 * Stands in for a sound device by arithmetic alone: `play` records the clip and its settings,
 * `advance` moves the positions on, and the queries read them back. Voices are looked up by id,
 * and an id that is unknown or removed is ignored and reads as not playing, at position 0.
 */
#include "engine/audio/SilentMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::vector<std::pair<AudioMixer::VoiceId, SilentMixer::Voice>>::iterator SilentMixer::find(
    VoiceId voice) {
  // The binary search works because ids are added in rising order and erasing keeps that order.
  const auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                                   [](const auto& entry, VoiceId id) { return entry.first < id; });
  return it != voices_.end() && it->first == voice ? it : voices_.end();
}

SilentMixer::Voice* SilentMixer::voiceOf(VoiceId voice) {
  const auto it = find(voice);
  return it != voices_.end() ? &it->second : nullptr;
}

const SilentMixer::Voice* SilentMixer::voiceOf(VoiceId voice) const {
  return const_cast<SilentMixer&>(*this).voiceOf(voice);
}

AudioMixer::VoiceId SilentMixer::addVoice() {
  voices_.emplace_back(nextVoice_, Voice{});
  return nextVoice_++;
}

void SilentMixer::removeVoice(VoiceId voice) {
  if (const auto it = find(voice); it != voices_.end()) voices_.erase(it);
}

void SilentMixer::play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                       const Playback& playback) {
  Voice* v = voiceOf(voice);
  if (!v) return;
  // Worked out before `clip` is moved from. Only this sets a voice playing, so `advance` can use
  // the clip of a playing voice without a null check.
  const bool audible = clip && clip->frames() > 0;
  *v = Voice{std::move(clip), playback, 0, audible};
}

void SilentMixer::stop(VoiceId voice) {
  Voice* v = voiceOf(voice);
  if (!v) return;
  v->playing = false;
  v->position = 0;
}

void SilentMixer::setVolume(VoiceId voice, float volume) {
  if (Voice* v = voiceOf(voice)) v->playback.volume = volume;
}

bool SilentMixer::isPlaying(VoiceId voice) const {
  const Voice* v = voiceOf(voice);
  return v && v->playing;
}

double SilentMixer::position(VoiceId voice) const {
  const Voice* v = voiceOf(voice);
  return v && v->playing ? v->position : 0;
}

void SilentMixer::advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  for (auto& [id, voice] : voices_) {
    if (!voice.playing) continue;
    const double length = voice.clip->lengthSeconds();
    voice.position += seconds * voice.playback.pitch;
    if (voice.position < length) continue;
    if (voice.playback.loop) {
      // Keeps the overshoot so that the loop stays in time: 4.5 s into a 2 s clip becomes 0.5 s.
      voice.position = std::fmod(voice.position, length);
    } else {
      voice.playing = false;
      voice.position = 0;
    }
  }
}

}  // namespace engine
