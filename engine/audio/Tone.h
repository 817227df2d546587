// One synthesized note: an oscillator or noise with an envelope, an optional pitch sweep,
// vibrato, tremolo and a filter. Written with designated initializers, e.g.
// Tone{.wave = Waveform::square, .start = 0.1, .length = 0.2, .freq = 440}.
#pragma once

#include "engine/audio/Envelope.h"

namespace engine {

enum class Waveform { sine, square, triangle, saw, noise };

enum class FilterMode { none, lowPass, highPass, bandPass };

struct Tone {
  Waveform wave = Waveform::sine;
  double start = 0;     // seconds into the sound
  double length = 0.2;  // seconds the note is held; the envelope's release follows
  double freq = 440;    // Hz at the start
  double freqEnd = 0;   // Hz at note-off, reached on an exponential curve; 0 keeps `freq`
  double gain = 0.5;
  double pan = 0;     // -1 left .. 1 right, for stereo sounds
  double duty = 0.5;  // share of the period a square wave is high
  Envelope env;
  double vibratoRate = 0;   // Hz
  double vibratoDepth = 0;  // semitones
  double tremoloRate = 0;   // Hz
  double tremoloDepth = 0;  // 0..1 of the loudness
  FilterMode filter = FilterMode::none;
  double cutoff = 1000;    // Hz at the start
  double cutoffEnd = 0;    // Hz at note-off, exponential; 0 keeps `cutoff`
  double resonance = 0.7;  // filter Q
};

}  // namespace engine
