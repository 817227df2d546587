// The mixer on the sound device, through SDL2_mixer: one mixer channel per voice, clips handed
// over as in-memory WAV data that SDL converts to the device format (a pitch plays the clip at
// a shifted sample rate). A clip not made yet is made on a thread of the mixer's own; its voice
// counts as playing from `play` and starts as soon as the clip is ready.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipMaker.h"

struct Mix_Chunk;

namespace engine {

class SdlMixer final : public AudioMixer {
 public:
  // Opens the default sound device; empty, with an info line in the log, when it cannot.
  static std::shared_ptr<SdlMixer> open();
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  std::string_view backendName() const override { return "sdl"; }

  VoiceId addVoice() override;
  void removeVoice(VoiceId voice) override;

  void play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
            const Playback& playback) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;

  void setPaused(bool paused) override;
  bool isPaused() const override { return paused_; }

  // The device plays on by itself; this starts the voices whose clips are ready now.
  void advance(double) override;

 private:
  SdlMixer() = default;

  struct Start {
    std::shared_ptr<const AudioClip> clip;
    Playback playback;
  };
  struct CachedChunk {
    std::shared_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  bool isVoice(VoiceId voice) const;
  void start(VoiceId voice, const Start& start);
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip, int sampleRate);

  // One entry per mixer channel: whether a voice holds it.
  std::vector<bool> channelsInUse_;
  // Voices started during the global pause or before their clip was made; they start once neither
  // holds them.
  std::map<VoiceId, Start> waiting_;
  // Converted clips by clip and playback sample rate.
  std::map<std::pair<const AudioClip*, int>, CachedChunk> chunks_;
  bool paused_ = false;
  ClipMaker maker_;
};

}  // namespace engine
