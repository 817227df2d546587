// A named block of PCM samples, the engine's unit of sound: float samples in -1..1, mono or
// interleaved stereo, at 44100 Hz unless made otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int defaultSampleRate = 44100;

  AudioClip(std::string name, int channels, std::vector<float> samples,
            int sampleRate = defaultSampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Interleaved when stereo.
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  double lengthSeconds() const { return static_cast<double>(frames()) / sampleRate_; }

  // The samples as signed 16-bit PCM, as sound devices and WAV data take them.
  std::vector<std::int16_t> pcm16() const;

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace engine
