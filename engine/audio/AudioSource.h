// A sound player on a scene object: a clip, volume, pitch and loop, with play, stop and the
// playing state. It plays on the engine's audio system and stops when disabled.
#pragma once

#include <memory>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  // A different clip stops what is playing.
  void setClip(std::shared_ptr<const AudioClip> clip) { voice().setClip(std::move(clip)); }
  const std::shared_ptr<const AudioClip>& clip() const { return voice().clip(); }
  void setVolume(float volume) { voice().setVolume(volume); }
  float volume() const { return voice().volume(); }
  // Taken at the next play.
  void setPitch(float pitch) { voice().setPitch(pitch); }
  float pitch() const { return voice().pitch(); }
  // Taken at the next play.
  void setLoop(bool loop) { voice().setLoop(loop); }
  bool loop() const { return voice().loop(); }

  // Starts the clip from its beginning; a disabled source does not play.
  void play();
  void stop() { voice().stop(); }
  bool isPlaying() const { return voice().isPlaying(); }

  void onDisable() override {
    if (voice_) voice_->stop();
  }

 private:
  // Made on first use: the engine is known only once the source is on its object.
  AudioVoice& voice() const;

  mutable std::unique_ptr<AudioVoice> voice_;
};

}  // namespace engine
