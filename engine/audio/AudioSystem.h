// The engine's sound: the mixer that every sound player plays on, the clips by name and the
// global audio pause. Starts on the silent mixer; the windowed game opens the sound device.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);

  // Plays on the sound device from now on, or stays silent when asked or when none opens. Meant
  // for start-up: sound players made before it stay on the silent mixer.
  void openDevice(bool silent);

  const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }
  // The game's sounds and themes by name.
  ClipLibrary& clips() { return clips_; }

  // The global pause: every sound holds its place until it is lifted.
  void setPaused(bool paused) { mixer_->setPaused(paused); }
  bool paused() const { return mixer_->isPaused(); }

  // Playback runs on real time, so sounds go on at time scale 0.
  void animate(const Time& time) override;

 private:
  std::shared_ptr<AudioMixer> mixer_;
  ClipLibrary clips_;
};

}  // namespace engine
