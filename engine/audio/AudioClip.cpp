/*
 * Holds samples given up front or made by a recipe on first read, and converts them to 16-bit.
 * Both kinds keep samples_ at exactly frames times channels once made.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(sampleRate, 1)),
      samples_(std::move(samples)) {
  // Drops a trailing partial frame: five stereo samples give two frames and keep four samples.
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
  samples_.resize(frames_ * static_cast<std::size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, int sampleRate,
                     Recipe recipe)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(sampleRate, 1)),
      frames_(frames),
      later_(std::make_unique<Later>()) {
  later_->recipe = std::move(recipe);
}

const std::vector<float>& AudioClip::samples() const {
  make();
  return samples_;
}

void AudioClip::make() const {
  if (isMade()) return;
  std::call_once(later_->once, [this] {
    // An empty recipe gives an empty clip, which the resize below pads to silence.
    AudioClip made = later_->recipe ? later_->recipe() : AudioClip(name_, channels_, {});
    if (made.channels_ != channels_ || made.frames_ != frames_ || made.sampleRate_ != sampleRate_)
      Log::error("Audio: \"" + name_ + "\" came out as " + std::to_string(made.frames_) +
                 " frames of " + std::to_string(made.channels_) + " channels, not " +
                 std::to_string(frames_) + " of " + std::to_string(channels_));
    // Samples with another channel count would be interleaved wrongly, so silence replaces them.
    samples_ = made.channels_ == channels_ ? std::move(made.samples_) : std::vector<float>();
    samples_.resize(frames_ * static_cast<std::size_t>(channels_));
    later_->recipe = nullptr;
    // Set last: the release store pairs with the acquire in isMade, so a thread that sees true
    // also sees the finished samples.
    later_->made.store(true, std::memory_order_release);
  });
}

std::vector<std::int16_t> AudioClip::pcm16() const {
  const std::vector<float>& samples = this->samples();
  std::vector<std::int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
    // Clamping first keeps the result within -32767..32767; 0.5 becomes 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return out;
}

}  // namespace engine
