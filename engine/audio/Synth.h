// A small synthesizer that renders notes (`Tone`) into a sample buffer and turns it into a clip.
// Deterministic: the same notes and seed give the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Tone.h"

namespace engine {

class Synth {
 public:
  static constexpr int sampleRate = AudioClip::defaultSampleRate;

  // With `loopSeconds` 0 the sound grows to hold every note. Otherwise it is a loop of that
  // length: whatever runs past the end (note tails, echoes) wraps around to the start, so the
  // clip repeats without a seam.
  explicit Synth(int channels = 1, double loopSeconds = 0, std::uint32_t seed = 1);

  // While one lives on a thread, the Synths made there only keep count of their length: a recipe
  // run under it gives its clip's shape at next to no cost, as a clip to be made later with no
  // recipe of its own (see AudioClip).
  class MeasureOnly {
   public:
    MeasureOnly();
    ~MeasureOnly();
    MeasureOnly(const MeasureOnly&) = delete;
    MeasureOnly& operator=(const MeasureOnly&) = delete;

   private:
    bool outer_;
  };

  void add(const Tone& tone);
  // Feeds the sound back into itself `delay` seconds later, each repeat `feedback` as loud.
  void echo(double delay, double feedback);
  // Adds another sound (same channel count) on top of this one, scaled by `gain`; a loop wraps it.
  void mix(const Synth& other, float gain);
  // Scales the sound so that its loudest sample has the magnitude `peak`.
  void normalize(float peak);

  double seconds() const;
  AudioClip toClip(std::string name) const;

  // Frequency of a MIDI note number (69 is A4, 440 Hz).
  static double midiHz(double note);

 private:
  float noise();
  void ensureFrames(std::size_t frames);

  int channels_;
  bool looping_;
  bool measuring_;
  std::size_t frames_ = 0;
  std::vector<float> samples_;  // empty while measuring
  std::uint32_t noiseState_;
};

}  // namespace engine
