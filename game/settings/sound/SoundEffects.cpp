// The game's effect sounds: race moments, coins, the result screen and feeding.
#include <string>

#include "engine/audio/Synth.h"
#include "game/settings/sound/SoundRecipes.h"

namespace sound::recipes {

using namespace engine;

namespace {

Envelope struck(double decay) {
  return {.attack = 0.002, .decay = decay, .sustain = 0, .release = 0.03};
}

// A small bell: the fundamental with two inharmonic partials that fade sooner.
void bell(Synth& s, double start, double hz, double gain, double ring) {
  // With ring 0.5 the three layers last 0.5, 0.25 and 0.15 s, so the tone is bright at the strike
  // and soon settles on the plain fundamental.
  s.add({.start = start, .length = ring, .freq = hz, .gain = gain, .env = struck(ring)});
  // 2.76 and 5.4 aren't whole multiples, so the partials miss the harmonic series and the tone
  // sounds like metal. For 1318.5 Hz they sit near 3639 and 7120 Hz.
  s.add({.start = start,
         .length = ring * 0.5,
         .freq = hz * 2.76,
         .gain = gain * 0.3,
         .env = struck(ring * 0.45)});
  s.add({.start = start,
         .length = ring * 0.3,
         .freq = hz * 5.4,
         .gain = gain * 0.12,
         .env = struck(ring * 0.25)});
}

// Call it after the last layer or echo, since it sets the peak of the finished sum. The peak
// argument balances the effects against each other: 0.9 for the hit, 0.5 for the tiny coin spawn.
AudioClip finish(Synth& s, const std::string& name, float peak) {
  s.normalize(peak);
  return s.toClip(name);
}

AudioClip transform() {
  Synth s;
  s.add({.wave = Waveform::noise,
         .length = 0.4,
         .gain = 0.6,
         .env = {.attack = 0.15, .decay = 0.2, .sustain = 0.6, .release = 0.2},
         .filter = FilterMode::bandPass,
         .cutoff = 400,
         .cutoffEnd = 5000,
         .resonance = 1.5});
  s.add({.length = 0.35,
         .freq = 300,
         .freqEnd = 1400,
         .gain = 0.3,
         .env = {.attack = 0.02, .decay = 0.1, .sustain = 0.8, .release = 0.1},
         .vibratoRate = 12,
         .vibratoDepth = 0.3});
  const double sparkle[] = {1568, 1976, 2349, 3136};
  // The bells start at 0.22, 0.29, 0.36 and 0.43 s, so the sparkle begins inside the 0.4 s sweep
  // and rings on to 0.68 s.
  for (int k = 0; k < 4; ++k) bell(s, 0.22 + 0.07 * k, sparkle[k], 0.18, 0.25);
  return finish(s, "Transform", 0.8f);
}

AudioClip levelComplete() {
  Synth s;
  const Envelope brass{.attack = 0.01, .decay = 0.08, .sustain = 0.75, .release = 0.12};
  const double run[] = {523.25, 659.26, 783.99};
  // C, E and G start 0.12 s apart, so the next slot, 3 * 0.12 = 0.36 s, is where the chord, bass
  // and noise enter. A new spacing means moving those starts too.
  for (int k = 0; k < 3; ++k) {
    s.add({.wave = Waveform::square,
           .start = 0.12 * k,
           .length = 0.1,
           .freq = run[k],
           .gain = 0.35,
           .duty = 0.35,
           .env = brass,
           .filter = FilterMode::lowPass,
           .cutoff = 2500});
  }
  // Listed from the top down because index 0 carries the tune: it is about twice as loud as the
  // others and alone has vibrato.
  const double chord[] = {1046.5, 783.99, 659.26};
  for (int k = 0; k < 3; ++k) {
    s.add({.wave = Waveform::square,
           .start = 0.36,
           .length = 0.7,
           .freq = chord[k],
           .gain = k == 0 ? 0.35 : 0.18,
           .duty = 0.35,
           .env = brass,
           .vibratoRate = 5.5,
           .vibratoDepth = k == 0 ? 0.25 : 0,
           .filter = FilterMode::lowPass,
           .cutoff = 3000});
  }
  s.add({.wave = Waveform::triangle,
         .start = 0.36,
         .length = 0.7,
         .freq = 261.63,
         .gain = 0.4,
         .env = brass});
  bell(s, 0.45, 2093, 0.15, 0.4);
  bell(s, 0.6, 2637, 0.12, 0.4);
  bell(s, 0.75, 3136, 0.1, 0.5);
  s.add({.wave = Waveform::noise,
         .start = 0.36,
         .length = 0.6,
         .gain = 0.12,
         .env = struck(0.6),
         .filter = FilterMode::highPass,
         .cutoff = 6000});
  return finish(s, "LevelComplete", 0.8f);
}

AudioClip levelFail() {
  Synth s;
  const Envelope horn{.attack = 0.03, .decay = 0.1, .sustain = 0.8, .release = 0.15};
  // G, F sharp and F, a semitone lower each time; the long E at 3 * 0.35 = 1.05 s completes the
  // descent.
  const double steps[] = {392.0, 369.99, 349.23};
  for (int k = 0; k < 3; ++k) {
    // The filter opens over each short note, like a mute coming off a horn. The last note reverses
    // the sweep and closes, so it droops.
    s.add({.wave = Waveform::saw,
           .start = 0.35 * k,
           .length = 0.28,
           .freq = steps[k],
           .gain = 0.4,
           .env = horn,
           .filter = FilterMode::lowPass,
           .cutoff = 500,
           .cutoffEnd = 1400,
           .resonance = 1.2});
  }
  s.add({.wave = Waveform::saw,
         .start = 1.05,
         .length = 0.8,
         .freq = 329.63,
         .gain = 0.4,
         .env = {.attack = 0.03, .decay = 0.1, .sustain = 0.8, .release = 0.3},
         .vibratoRate = 5,
         .vibratoDepth = 0.35,
         .filter = FilterMode::lowPass,
         .cutoff = 1400,
         .cutoffEnd = 400,
         .resonance = 1.2});
  return finish(s, "LevelFail", 0.75f);
}

// Three layers start together: a falling low tone for weight, dull noise for the impact and a
// brief square for a hard edge. The two short ones fade within about 0.06 s and leave the low
// tone.
AudioClip hit() {
  Synth s;
  s.add({.length = 0.18, .freq = 180, .freqEnd = 45, .gain = 0.9, .env = struck(0.18)});
  s.add({.wave = Waveform::noise,
         .length = 0.06,
         .gain = 0.6,
         .env = struck(0.06),
         .filter = FilterMode::lowPass,
         .cutoff = 2500});
  s.add({.wave = Waveform::square,
         .length = 0.05,
         .freq = 220,
         .freqEnd = 110,
         .gain = 0.2,
         .env = struck(0.05),
         .filter = FilterMode::lowPass,
         .cutoff = 1500});
  return finish(s, "Hit", 0.9f);
}

AudioClip incCoin() {
  Synth s;
  // A 15 ms tick marks the contact, and the bells wait until 0.02 s so it is heard on its own.
  s.add({.wave = Waveform::noise,
         .length = 0.015,
         .gain = 0.4,
         .env = struck(0.015),
         .filter = FilterMode::highPass,
         .cutoff = 3000});
  s.add({.wave = Waveform::square, .length = 0.03, .freq = 2637, .gain = 0.1, .env = struck(0.03)});
  bell(s, 0.02, 1318.5, 0.5, 0.5);
  bell(s, 0.02, 1975.5, 0.3, 0.45);
  return finish(s, "IncCoin", 0.7f);
}

AudioClip coinSpawn() {
  Synth s;
  s.add({.wave = Waveform::triangle,
         .length = 0.04,
         .freq = 1800,
         .freqEnd = 2400,
         .gain = 0.5,
         .env = {.attack = 0.001, .decay = 0.05, .sustain = 0, .release = 0.02}});
  return finish(s, "CoinSpawn", 0.5f);
}

// Two square notes, B then the E a fourth higher. The first one's length equals the second one's
// start, 0.06 s, so they join without a gap; keep the two numbers equal.
AudioClip coin1() {
  Synth s;
  s.add({.wave = Waveform::square,
         .length = 0.06,
         .freq = 987.77,
         .gain = 0.4,
         .duty = 0.25,
         .env = {.attack = 0.002, .decay = 0.05, .sustain = 0.7, .release = 0.01}});
  s.add({.wave = Waveform::square,
         .start = 0.06,
         .length = 0.18,
         .freq = 1318.5,
         .gain = 0.4,
         .duty = 0.25,
         .env = struck(0.2)});
  return finish(s, "Coin1", 0.55f);
}

// The same two-note shape as coin1, but with softer triangles, a wider step of a fifth and a faint
// bell an octave over the second note.
AudioClip coin2() {
  Synth s;
  s.add({.wave = Waveform::triangle,
         .length = 0.05,
         .freq = 1174.7,
         .gain = 0.5,
         .env = {.attack = 0.002, .decay = 0.04, .sustain = 0.7, .release = 0.01}});
  s.add({.wave = Waveform::triangle,
         .start = 0.05,
         .length = 0.22,
         .freq = 1760,
         .gain = 0.5,
         .env = struck(0.22)});
  bell(s, 0.05, 3520, 0.1, 0.2);
  return finish(s, "Coin2", 0.55f);
}

AudioClip coin3() {
  Synth s;
  const double notes[] = {1318.5, 1661.2, 1975.5};
  // A quick major triad whose last note rings for 0.2 s; the k == 2 tests give just that note the
  // longer length and decay.
  for (int k = 0; k < 3; ++k) {
    s.add({.start = 0.045 * k,
           .length = k == 2 ? 0.2 : 0.045,
           .freq = notes[k],
           .gain = 0.5,
           .env = struck(k == 2 ? 0.2 : 0.06)});
  }
  return finish(s, "Coin3", 0.55f);
}

// The first of three rising steps: one C here, C to E in combo2, then C, E, G, C in combo3, with
// the peak going from 0.7 to 0.72 to 0.75.
AudioClip combo1() {
  Synth s;
  bell(s, 0, 1046.5, 0.5, 0.6);
  s.add(
      {.wave = Waveform::triangle, .length = 0.3, .freq = 523.25, .gain = 0.2, .env = struck(0.4)});
  return finish(s, "Combo1", 0.7f);
}

AudioClip combo2() {
  Synth s;
  bell(s, 0, 1046.5, 0.3, 0.3);
  bell(s, 0.08, 1318.5, 0.5, 0.7);
  s.add({.wave = Waveform::triangle,
         .start = 0.08,
         .length = 0.35,
         .freq = 659.26,
         .gain = 0.2,
         .env = struck(0.45)});
  return finish(s, "Combo2", 0.72f);
}

AudioClip combo3() {
  Synth s;
  const double notes[] = {1046.5, 1318.5, 1568, 2093};
  // Only the top C is loud and long. It starts at 3 * 0.07 = 0.21 s, the same start as the
  // triangle and noise below, so the three must move together.
  for (int k = 0; k < 4; ++k) bell(s, 0.07 * k, notes[k], k == 3 ? 0.5 : 0.3, k == 3 ? 0.9 : 0.3);
  s.add({.wave = Waveform::triangle,
         .start = 0.21,
         .length = 0.5,
         .freq = 783.99,
         .gain = 0.2,
         .env = struck(0.6)});
  s.add({.wave = Waveform::noise,
         .start = 0.21,
         .length = 0.6,
         .gain = 0.08,
         .env = struck(0.6),
         .tremoloRate = 22,
         .tremoloDepth = 0.7,
         .filter = FilterMode::highPass,
         .cutoff = 7000});
  return finish(s, "Combo3", 0.75f);
}

AudioClip animalProgress() {
  Synth s;
  const Envelope swell{.attack = 0.02, .decay = 0.1, .sustain = 0.9, .release = 0.1};
  s.add({.wave = Waveform::triangle,
         .length = 0.35,
         .freq = 440,
         .freqEnd = 880,
         .gain = 0.5,
         .env = swell,
         .tremoloRate = 18,
         .tremoloDepth = 0.5});
  // Exactly twice the first layer's start and end pitch, with the same length and envelope, so the
  // two stay an octave apart through the glide.
  s.add({.length = 0.35, .freq = 880, .freqEnd = 1760, .gain = 0.12, .env = swell});
  return finish(s, "AnimalProgress", 0.6f);
}

AudioClip animalUnlock() {
  Synth s;
  const double run[] = {783.99, 1046.5, 1318.5, 1568, 2093};
  // The last of the five notes starts at 0.28 s and lasts until 0.34, which leaves a short breath
  // before the chord, bell and noise at 0.4 s.
  for (int k = 0; k < 5; ++k) {
    s.add({.wave = Waveform::square,
           .start = 0.07 * k,
           .length = 0.06,
           .freq = run[k],
           .gain = 0.3,
           .env = struck(0.08),
           .filter = FilterMode::lowPass,
           .cutoff = 3000});
  }
  const double chord[] = {1046.5, 1318.5, 1568};
  for (double hz : chord) {
    s.add({.wave = Waveform::triangle,
           .start = 0.4,
           .length = 0.6,
           .freq = hz,
           .gain = 0.25,
           .env = {.attack = 0.01, .decay = 0.2, .sustain = 0.6, .release = 0.3}});
  }
  bell(s, 0.4, 2093, 0.3, 0.8);
  s.add({.wave = Waveform::noise,
         .start = 0.4,
         .length = 0.8,
         .gain = 0.1,
         .env = struck(0.8),
         .tremoloRate = 20,
         .tremoloDepth = 0.6,
         .filter = FilterMode::highPass,
         .cutoff = 7000});
  return finish(s, "AnimalUnlock", 0.8f);
}

AudioClip foodBite() {
  Synth s;
  // Two bites 0.17 s apart. Each layer takes its start from the loop variable; one with a fixed
  // start would not follow the second bite.
  for (double at : {0.0, 0.17}) {
    s.add({.wave = Waveform::noise,
           .start = at,
           .length = 0.05,
           .gain = 0.7,
           .env = struck(0.05),
           .filter = FilterMode::bandPass,
           .cutoff = 1800,
           .resonance = 0.8});
    s.add({.wave = Waveform::noise,
           .start = at,
           .length = 0.08,
           .gain = 0.5,
           .env = struck(0.08),
           .filter = FilterMode::lowPass,
           .cutoff = 600});
    s.add({.start = at,
           .length = 0.07,
           .freq = 200,
           .freqEnd = 90,
           .gain = 0.5,
           .env = struck(0.07)});
  }
  return finish(s, "FoodBite", 0.8f);
}

AudioClip animalLevelUp() {
  Synth s;
  const double run[] = {523.25, 659.26, 783.99, 1046.5, 1318.5, 1568};
  for (int k = 0; k < 6; ++k) {
    // Each note slides up 6%, about a semitone, so the run feels pushed. Six steps of 0.055 s end
    // at 0.33 s, where the long top note takes over.
    s.add({.wave = Waveform::square,
           .start = 0.055 * k,
           .length = 0.05,
           .freq = run[k],
           .freqEnd = run[k] * 1.06,
           .gain = 0.3,
           .env = struck(0.07)});
  }
  s.add({.wave = Waveform::triangle,
         .start = 0.33,
         .length = 0.35,
         .freq = 2093,
         .gain = 0.4,
         .env = {.attack = 0.005, .decay = 0.1, .sustain = 0.6, .release = 0.2},
         .vibratoRate = 7,
         .vibratoDepth = 0.3});
  s.add({.length = 0.35,
         .freq = 500,
         .freqEnd = 2000,
         .gain = 0.15,
         .env = {.attack = 0.05, .decay = 0.1, .sustain = 0.8, .release = 0.05}});
  return finish(s, "AnimalLevelUp", 0.75f);
}

AudioClip mystryFood() {
  Synth s;
  const double wholeTones[] = {1046.5, 1174.7, 1318.5, 1480, 1661.2, 1864.7, 2093};
  // The steps are all two semitones, so no note sounds like home, which suits a surprise. The
  // seventh, 2093 Hz, is the first an octave up.
  for (int k = 0; k < 7; ++k) {
    s.add({.wave = Waveform::triangle,
           .start = 0.07 * k,
           .length = 0.1,
           .freq = wholeTones[k],
           .gain = 0.3,
           .env = struck(0.25),
           .vibratoRate = 6,
           .vibratoDepth = 0.2});
  }
  s.add({.length = 0.8,
         .freq = 261.63,
         .gain = 0.3,
         .env = {.attack = 0.2, .decay = 0.2, .sustain = 0.7, .release = 0.3},
         .tremoloRate = 5,
         .tremoloDepth = 0.4});
  // Repeats the scale and the low drone alike, because both are already in s. Running it before
  // finish lets the echoes count towards the peak.
  s.echo(0.13, 0.45);
  return finish(s, "MystryFood", 0.75f);
}

}  // namespace

// Hands over the functions uncalled, as addThemes does. Each key must match the name given to
// finish and an entry in SoundBank::soundNames, spellings such as MystryFood included, and the
// compiler checks none of this.
void addEffects(ClipLibrary& library) {
  library.add("Transform", transform);
  library.add("LevelComplete", levelComplete);
  library.add("LevelFail", levelFail);
  library.add("Hit", hit);
  library.add("IncCoin", incCoin);
  library.add("CoinSpawn", coinSpawn);
  library.add("Coin1", coin1);
  library.add("Coin2", coin2);
  library.add("Coin3", coin3);
  library.add("Combo1", combo1);
  library.add("Combo2", combo2);
  library.add("Combo3", combo3);
  library.add("AnimalProgress", animalProgress);
  library.add("AnimalUnlock", animalUnlock);
  library.add("FoodBite", foodBite);
  library.add("AnimalLevelUp", animalLevelUp);
  library.add("MystryFood", mystryFood);
}

}  // namespace sound::recipes
