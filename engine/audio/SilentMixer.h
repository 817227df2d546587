// A mixer with no device: voices keep their playing state and position as if heard, moved on
// by `advance`. Used headless, in tests and when no sound device opens.
#pragma once

#include <utility>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

class SilentMixer final : public AudioMixer {
 public:
  std::string_view backendName() const override { return "silent"; }

  VoiceId addVoice() override;
  void removeVoice(VoiceId voice) override;

  void play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
            const Playback& playback) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;

  void setPaused(bool paused) override { paused_ = paused; }
  bool isPaused() const override { return paused_; }

  void advance(double seconds) override;

  // Seconds into its clip that the voice has played; 0 when it is not playing.
  double position(VoiceId voice) const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    Playback playback;
    double position = 0;
    bool playing = false;
  };

  std::vector<std::pair<VoiceId, Voice>>::iterator find(VoiceId voice);
  Voice* voiceOf(VoiceId voice);
  const Voice* voiceOf(VoiceId voice) const;

  // By id, which only grows: new voices go on the end, and every frame walks the lot.
  std::vector<std::pair<VoiceId, Voice>> voices_;
  VoiceId nextVoice_ = 0;
  bool paused_ = false;
};

}  // namespace engine
