// A named block of PCM samples, the engine's unit of sound: float samples in -1..1, mono or
// interleaved stereo, at 44100 Hz unless made otherwise.
//
// A clip can also be made later: its name, channels, rate and length are known at once, and its
// recipe makes the samples the first time someone reads them (`samples`, `pcm16`) or calls `make`.
// A silent mixer only needs the length, so headless runs never make a sound at all. `make` is
// safe from any thread and runs the recipe once; a reader on another thread waits for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int defaultSampleRate = 44100;
  using Recipe = std::function<AudioClip()>;

  AudioClip(std::string name, int channels, std::vector<float> samples,
            int sampleRate = defaultSampleRate);
  // A clip of this shape whose samples `recipe` makes when first needed. The recipe's clip is
  // expected to have the same shape; its samples are cut or padded to it, with an error logged.
  AudioClip(std::string name, int channels, std::size_t frames, int sampleRate, Recipe recipe);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return frames_; }
  double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

  // Interleaved when stereo; made now if they are not yet.
  const std::vector<float>& samples() const;
  // The samples as signed 16-bit PCM, as sound devices and WAV data take them.
  std::vector<std::int16_t> pcm16() const;

  bool isMade() const { return !later_ || later_->made.load(std::memory_order_acquire); }
  void make() const;

 private:
  struct Later {
    std::once_flag once;
    std::atomic<bool> made{false};
    Recipe recipe;
  };

  std::string name_;
  int channels_;
  int sampleRate_;
  std::size_t frames_;
  mutable std::vector<float> samples_;
  std::unique_ptr<Later> later_;  // for a clip made later
};

}  // namespace engine
