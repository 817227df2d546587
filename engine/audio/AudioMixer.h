// Where voices sound: the sound device, or nowhere when there is none. Voices are numbered
// slots that play one clip at a time. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
 public:
  using VoiceId = int;

  struct Playback {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; also shifts the pitch
    bool loop = false;
  };

  virtual ~AudioMixer() = default;

  virtual std::string_view backendName() const = 0;

  virtual VoiceId addVoice() = 0;
  virtual void removeVoice(VoiceId voice) = 0;

  // Starts the clip on the voice from its beginning, in place of whatever the voice played.
  virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                    const Playback& playback) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  // A voice counts as playing from `play` until it stops or reaches the end of a clip that
  // does not loop; also while the global pause holds it.
  virtual bool isPlaying(VoiceId voice) const = 0;

  // The global pause: every voice holds its place, and voices started meanwhile wait, until
  // the pause is lifted.
  virtual void setPaused(bool paused) = 0;
  virtual bool isPaused() const = 0;

  // Moves playback on by this much real time; the engine calls it once a frame.
  virtual void advance(double seconds) = 0;

  // The sound device when it opens, else a silent mixer (with an info line in the log). Silent
  // when asked (headless runs, tests) or when SDL_AUDIODRIVER is "dummy".
  static std::shared_ptr<AudioMixer> create(bool silent);
};

}  // namespace engine
