/*
 * Builds sound by adding tones into one buffer of interleaved float samples, which `toClip` then
 * turns into a clip. A tone runs from oscillator through filter to loudness and pan. A one-shot
 * Synth grows to fit what is added, while a looping one has a fixed length and wraps what runs
 * past its end. `echo` and `normalize` work on what is in the buffer so far, so they belong after
 * the tones they are to affect. When measuring, only the frame count is kept up.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

// Rounds off the step of a square or saw wave over one sample, which keeps high notes from
// aliasing into harsh noise.
double polyBlep(double phase, double step) {
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

// sin(2 pi phase) for a phase in 0..1, folded into a quarter turn and summed as a short series:
// within a few millionths, and much cheaper than std::sin in the inner loop.
double sineOfTurn(double phase) {
  // Moves the phase to -0.5..0.5, then mirrors it into -0.25..0.25, where the series is accurate:
  // 0.4 becomes 0.1, which has the same sine.
  double x = phase < 0.5 ? phase : phase - 1;
  if (x > 0.25) {
    x = 0.5 - x;
  } else if (x < -0.25) {
    x = -0.5 - x;
  }
  const double z = twoPi * x;
  const double z2 = z * z;
  return z * (1 - z2 / 6 * (1 - z2 / 20 * (1 - z2 / 42 * (1 - z2 / 72))));
}

double oscillator(Waveform wave, double phase, double step, double duty) {
  switch (wave) {
    case Waveform::sine:
      return sineOfTurn(phase);
    case Waveform::square: {
      // The phase as seen from the falling edge: it wraps to 0 where `phase` reaches `duty`, so
      // the second correction smooths that edge as the first does the rising one.
      double shifted = phase + (1 - duty);
      shifted -= std::floor(shifted);
      // Less the wave's average, so that a narrow pulse does not push the sound off centre.
      return (phase < duty ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(shifted, step) -
             (2 * duty - 1);
    }
    case Waveform::triangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Waveform::saw:
      return 2 * phase - 1 - polyBlep(phase, step);
    case Waveform::noise:
      break;
  }
  return 0;
}

// Exponential glide from `from` to `to` (when `to` is set) over the fraction `x` in 0..1.
double glide(double from, double to, double x) {
  // A `to` of 0 or less means no glide, which also keeps the logarithm valid. Equal steps of `x`
  // give equal ratios: from 200 to 800, halfway is 400.
  if (to <= 0 || to == from) return from;
  return from * std::exp(std::log(to / from) * std::clamp(x, 0.0, 1.0));
}

// A state-variable filter (trapezoidal form): stable while its cutoff sweeps.
class Filter {
 public:
  Filter(FilterMode mode, double resonance) : mode_(mode), k_(1 / std::max(resonance, 0.1)) {}

  void setCutoff(double hz) {
    // The tangent grows without bound towards half the sample rate, so the cutoff is held below
    // it.
    double g = std::tan(std::numbers::pi * std::clamp(hz, 20.0, 0.45 * Synth::sampleRate) /
                        Synth::sampleRate);
    a1_ = 1 / (1 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }

  double process(double in) {
    double v3 = in - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (mode_) {
      case FilterMode::lowPass:
        return v2;
      case FilterMode::highPass:
        return in - k_ * v1 - v2;
      case FilterMode::bandPass:
        return v1;
      case FilterMode::none:
        break;
    }
    return in;
  }

 private:
  FilterMode mode_;
  double k_;
  double a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

constexpr std::size_t controlFrames = 16;

// One flag per thread, so measuring a recipe on one thread does not stop a ClipMaker from making
// samples on its own.
thread_local bool measuringHere = false;

}  // namespace

Synth::MeasureOnly::MeasureOnly() : outer_(measuringHere) {
  measuringHere = true;
}

Synth::MeasureOnly::~MeasureOnly() {
  // Puts back the earlier value rather than false, so that an inner scope does not end an outer
  // one.
  measuringHere = outer_;
}

// Whether it measures is settled here, for the life of the Synth. The lowest bit of the seed is
// forced on because a zero state would stay zero and `noise` would return one constant value.
Synth::Synth(int channels, double loopSeconds, std::uint32_t seed)
    : channels_(std::clamp(channels, 1, 2)),
      looping_(loopSeconds > 0),
      measuring_(measuringHere),
      noiseState_(seed | 1u) {
  if (looping_) ensureFrames(static_cast<std::size_t>(std::lround(loopSeconds * sampleRate)));
}

double Synth::midiHz(double note) {
  // Note 69 is 440 Hz and 12 notes double it, so note 81 is 880 Hz.
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

double Synth::seconds() const {
  return static_cast<double>(frames_) / sampleRate;
}

float Synth::noise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

void Synth::ensureFrames(std::size_t frames) {
  if (frames <= frames_) return;
  frames_ = frames;
  if (!measuring_) samples_.resize(frames * static_cast<std::size_t>(channels_), 0.0f);
}

void Synth::add(const Tone& tone) {
  const double held = std::max(tone.length, 0.0);
  const auto frames = static_cast<std::size_t>(std::ceil((held + tone.env.release) * sampleRate));
  const auto first = static_cast<std::size_t>(std::lround(std::max(tone.start, 0.0) * sampleRate));
  if (!looping_) ensureFrames(first + frames);
  const std::size_t total = frames_;
  // The length is already counted by now, which is all that measuring needs.
  if (total == 0 || measuring_) return;

  // Pan -1..1 becomes a quarter turn, so the squares of both gains add up to 1 and a sound keeps
  // its power as it moves; in the centre both are about 0.71.
  const double angle = (std::clamp(tone.pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
  const float leftGain = channels_ == 2 ? static_cast<float>(std::cos(angle)) : 1.0f;
  const float rightGain = static_cast<float>(std::sin(angle));
  const bool sweepsCutoff = tone.cutoffEnd > 0 && tone.cutoffEnd != tone.cutoff;

  // Pitch, loudness and cutoff change slowly next to the waveform: they are worked out once
  // per block of frames, the loudness ramped across the block so that fast attacks stay smooth.
  auto pitchStep = [&](double t) {
    // The glide ends with the held time and its end pitch lasts through the release; a tone with
    // no held time sounds at the end pitch throughout.
    double freq = glide(tone.freq, tone.freqEnd, held > 0 ? t / held : 1);
    if (tone.vibratoDepth != 0) {
      freq *= std::exp2(tone.vibratoDepth / 12 * std::sin(twoPi * tone.vibratoRate * t));
    }
    // Half a turn per frame is the highest pitch the sample rate can carry. It also keeps the step
    // below 1, so taking off 1 once is enough to wrap the phase.
    return std::clamp(freq / sampleRate, 0.0, 0.5);
  };
  auto loudness = [&](double t) {
    double amp = tone.gain * tone.env.level(t, held);
    if (tone.tremoloDepth != 0) {
      amp *= 1 - tone.tremoloDepth * 0.5 * (1 - std::cos(twoPi * tone.tremoloRate * t));
    }
    return amp;
  };

  Filter filter(tone.filter, tone.resonance);
  filter.setCutoff(tone.cutoff);
  double phase = 0;
  std::size_t frame = first % total;
  double ampEnd = loudness(0);
  for (std::size_t block = 0; block < frames; block += controlFrames) {
    const std::size_t count = std::min(controlFrames, frames - block);
    const double t = static_cast<double>(block) / sampleRate;
    const double step = pitchStep(t);
    // Each block starts at the level where the last one ended, so there is no jump between blocks.
    const double ampStart = ampEnd;
    ampEnd = loudness(static_cast<double>(block + count) / sampleRate);
    const double ampSlope = (ampEnd - ampStart) / static_cast<double>(count);
    if (sweepsCutoff) filter.setCutoff(glide(tone.cutoff, tone.cutoffEnd, held > 0 ? t / held : 1));

    for (std::size_t j = 0; j < count; ++j) {
      double value =
          tone.wave == Waveform::noise ? noise() : oscillator(tone.wave, phase, step, tone.duty);
      phase += step;
      if (phase >= 1) phase -= 1;
      if (tone.filter != FilterMode::none) value = filter.process(value);

      const auto sample =
          static_cast<float>(value * (ampStart + ampSlope * static_cast<double>(j)));
      const std::size_t at = frame * static_cast<std::size_t>(channels_);
      samples_[at] += sample * leftGain;
      if (channels_ == 2) samples_[at + 1] += sample * rightGain;
      if (++frame == total) frame = 0;
    }
  }
}

void Synth::echo(double delay, double feedback) {
  const auto delayFrames = static_cast<std::size_t>(std::lround(delay * sampleRate));
  feedback = std::clamp(feedback, 0.0, 0.95);
  if (delayFrames == 0 || feedback == 0) return;
  const auto ch = static_cast<std::size_t>(channels_);
  const std::size_t delaySamples = delayFrames * ch;

  if (!looping_) {
    // Room for the repeats to fade below 1 %.
    const double repeats = std::ceil(std::log(0.01) / std::log(feedback));
    ensureFrames(frames_ + delayFrames * static_cast<std::size_t>(repeats));
    if (measuring_) return;
    // Runs forwards so that the sample read back already holds its own echoes; that is what makes
    // one delay repeat.
    for (std::size_t i = delaySamples; i < samples_.size(); ++i) {
      samples_[i] += static_cast<float>(feedback) * samples_[i - delaySamples];
    }
    return;
  }

  // Two laps through the loop so that the echoes of its end already sound at its start.
  const std::size_t n = samples_.size();
  if (n == 0 || measuring_) return;
  std::vector<float> dry = samples_;
  std::vector<float> ring(delaySamples, 0.0f);
  for (std::size_t k = 0; k < 2 * n; ++k) {
    // Holds the output of one delay ago until it is overwritten below. The delay is a whole number
    // of frames, so left feeds left and right feeds right.
    float& past = ring[k % delaySamples];
    const float wet = dry[k % n] + static_cast<float>(feedback) * past;
    past = wet;
    if (k >= n) samples_[k - n] = wet;
  }
}

void Synth::mix(const Synth& other, float gain) {
  if (other.channels_ != channels_ || other.frames_ == 0) return;
  if (!looping_) ensureFrames(other.frames_);
  if (samples_.empty() || measuring_) return;
  for (std::size_t i = 0; i < other.samples_.size(); ++i) {
    // Wraps only in a loop shorter than `other`; a one-shot buffer has been grown to fit.
    samples_[i % samples_.size()] += gain * other.samples_[i];
  }
}

void Synth::normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to scale by, and a measuring Synth has no samples, so both are left as
  // they are.
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples_) s *= scale;
}

AudioClip Synth::toClip(std::string name) const {
  // Carries the shape alone, from which ClipLibrary sets up the clip whose samples come later.
  if (measuring_) return AudioClip(std::move(name), channels_, frames_, sampleRate, nullptr);
  return AudioClip(std::move(name), channels_, samples_);
}

}  // namespace engine
