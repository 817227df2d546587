// One sound player with the settings of an audio source: a clip, volume, pitch and loop, and
// play, stop and the playing state. It owns a voice of the mixer while it lives; once the mixer
// is gone it stays silent.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioVoice {
 public:
  explicit AudioVoice(const std::shared_ptr<AudioMixer>& mixer);
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // A different clip stops what is playing.
  void setClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // 0..1; heard at once.
  void setVolume(float volume);
  float volume() const { return playback_.volume; }
  // Playback speed (and pitch), 0.1..3; taken at the next `play`.
  void setPitch(float pitch);
  float pitch() const { return playback_.pitch; }
  // Taken at the next `play`.
  void setLoop(bool loop) { playback_.loop = loop; }
  bool loop() const { return playback_.loop; }

  // Starts the clip from its beginning; without a clip nothing plays.
  void play();
  void stop();
  bool isPlaying() const;

 private:
  std::weak_ptr<AudioMixer> mixer_;
  AudioMixer::VoiceId voice_ = -1;
  std::shared_ptr<const AudioClip> clip_;
  AudioMixer::Playback playback_;
};

}  // namespace engine
