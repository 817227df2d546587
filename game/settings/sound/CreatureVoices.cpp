// Each creature's voice, named after the creature.
#include <string>

#include "engine/audio/Synth.h"
#include "game/settings/sound/SoundRecipes.h"

namespace sound::recipes {

using namespace engine;

namespace {

// With no sustain the sound dies away once the decay is over, which suits clicks and beats.
// Callers pass a decay equal to the layer's length, so change the two together.
Envelope struck(double decay) {
  return {.attack = 0.002, .decay = decay, .sustain = 0, .release = 0.02};
}

// Only the two edges vary; decay and sustain are fixed at 0.1 and 0.8. A recipe that needs others,
// such as the snake's hiss, writes its envelope out in full.
Envelope voiced(double attack, double release) {
  return {.attack = attack, .decay = 0.1, .sustain = 0.8, .release = release};
}

// The last step of each recipe: normalizing once after all layers are in makes their gains a
// matter of balance within the voice, not of loudness between voices.
AudioClip finish(Synth& s, const std::string& name) {
  s.normalize(0.8f);
  return s.toClip(name);
}

// A low rumbling growl that rises and falls back.
AudioClip leopard() {
  Synth s;
  // The rising half: pitch and filter cutoff climb together, so the growl brightens as it rises.
  // The short release leads straight into the falling half.
  s.add({.wave = Waveform::saw,
         .length = 0.3,
         .freq = 85,
         .freqEnd = 115,
         .gain = 0.6,
         .env = voiced(0.08, 0.02),
         .tremoloRate = 28,
         .tremoloDepth = 0.6,
         .filter = FilterMode::lowPass,
         .cutoff = 500,
         .cutoffEnd = 900});
  // Takes over at 0.3, where the first half ends, at the same pitch (115) and cutoff (900).
  // Changing one side alone would put an audible step in the growl.
  s.add({.wave = Waveform::saw,
         .start = 0.3,
         .length = 0.35,
         .freq = 115,
         .freqEnd = 70,
         .gain = 0.6,
         .env = {.attack = 0.01, .decay = 0.1, .sustain = 0.8, .release = 0.2},
         .tremoloRate = 24,
         .tremoloDepth = 0.6,
         .filter = FilterMode::lowPass,
         .cutoff = 900,
         .cutoffEnd = 400});
  // A breath layer under both halves: its length 0.65 is their 0.3 plus 0.35, so it must follow
  // any change to either.
  s.add({.wave = Waveform::noise,
         .length = 0.65,
         .gain = 0.25,
         .env = voiced(0.1, 0.2),
         .tremoloRate = 26,
         .tremoloDepth = 0.7,
         .filter = FilterMode::bandPass,
         .cutoff = 400,
         .resonance = 1.5});
  return finish(s, "Leopard");
}

// A brassy trumpet call that climbs and wavers.
AudioClip elephant() {
  Synth s;
  // The climb from 330 to 520, with a release of only 0.01 so that the held note can follow
  // closely.
  s.add({.wave = Waveform::saw,
         .length = 0.25,
         .freq = 330,
         .freqEnd = 520,
         .gain = 0.5,
         .env = voiced(0.05, 0.01),
         .filter = FilterMode::bandPass,
         .cutoff = 1200,
         .resonance = 2});
  // Starts at 0.25 on the 520 the climb ended with, then sags to 470. The vibrato is on this part
  // alone, so the call wavers only after its climb.
  s.add({.wave = Waveform::saw,
         .start = 0.25,
         .length = 0.5,
         .freq = 520,
         .freqEnd = 470,
         .gain = 0.5,
         .env = {.attack = 0.005, .decay = 0.1, .sustain = 0.85, .release = 0.2},
         .vibratoRate = 6,
         .vibratoDepth = 0.4,
         .filter = FilterMode::bandPass,
         .cutoff = 1200,
         .resonance = 2});
  // Adds body beneath the whole call: 0.75 is the climb's 0.25 plus the held note's 0.5. It begins
  // at 165, an octave below the climb's 330.
  s.add({.wave = Waveform::square,
         .length = 0.75,
         .freq = 165,
         .freqEnd = 240,
         .gain = 0.15,
         .env = voiced(0.08, 0.2),
         .filter = FilterMode::lowPass,
         .cutoff = 800});
  return finish(s, "Elephant");
}

// A rush of water: noise whose band sweeps up and down, over a low swell.
AudioClip shark() {
  Synth s;
  // The upward sweep: noise has no pitch of its own, so moving the band from 300 to 2500 is what
  // makes the rush seem to rise.
  s.add({.wave = Waveform::noise,
         .length = 0.3,
         .gain = 0.7,
         .env = voiced(0.2, 0.01),
         .filter = FilterMode::bandPass,
         .cutoff = 300,
         .cutoffEnd = 2500,
         .resonance = 2.5});
  // Continues from the band's end at 2500 and lets it sink. The attack is nearly instant because
  // the sound is already at full strength here, while the release of 0.3 lets it fade slowly.
  s.add({.wave = Waveform::noise,
         .start = 0.3,
         .length = 0.1,
         .gain = 0.7,
         .env = {.attack = 0.001, .decay = 0.1, .sustain = 0.8, .release = 0.3},
         .filter = FilterMode::bandPass,
         .cutoff = 2500,
         .cutoffEnd = 1800,
         .resonance = 2.5});
  // The swell's length of 0.6 outlasts the two noise parts, whose lengths end at 0.4, so the low
  // tone carries the tail.
  s.add({.length = 0.6, .freq = 55, .freqEnd = 70, .gain = 0.4, .env = voiced(0.25, 0.2)});
  return finish(s, "Shark");
}

// Three quick rising chirps and a falling trill.
AudioClip bird() {
  Synth s;
  for (int k = 0; k < 3; ++k) {
    // Starts fall at 0, 0.1 and 0.2; a length of 0.07 leaves a gap of 0.03, which keeps the chirps
    // apart.
    s.add({.start = 0.1 * k,
           .length = 0.07,
           .freq = 2500,
           .freqEnd = 4200,
           .gain = 0.5,
           .env = voiced(0.005, 0.02)});
  }
  // The last chirp's length ends at 0.27, so the trill follows after a pause of 0.05. Its fast
  // vibrato, 30 a second, makes the trill.
  s.add({.start = 0.32,
         .length = 0.2,
         .freq = 3800,
         .freqEnd = 2600,
         .gain = 0.45,
         .env = voiced(0.01, 0.05),
         .vibratoRate = 30,
         .vibratoDepth = 1});
  return finish(s, "Bird");
}

// Excited "oo-oo-ah-ah" chatter.
AudioClip monkey() {
  Synth s;
  for (int k = 0; k < 6; ++k) {
    // Even steps are the low call and odd steps the high one, three of each. Each glides up by a
    // quarter: 500 to 625 and 700 to 875.
    const double hz = k % 2 == 0 ? 500 : 700;
    s.add({.wave = Waveform::square,
           .start = 0.11 * k,
           .length = 0.08,
           .freq = hz,
           .freqEnd = hz * 1.25,
           .gain = 0.5,
           .duty = 0.3,
           .env = voiced(0.01, 0.02),
           .filter = FilterMode::bandPass,
           .cutoff = 1000,
           .resonance = 1.5});
  }
  // A longer, higher cry closes the chatter. The last step covers 0.55 to 0.63, so 0.68 leaves a
  // slightly wider gap than the 0.03 between steps.
  s.add({.wave = Waveform::square,
         .start = 0.68,
         .length = 0.18,
         .freq = 900,
         .freqEnd = 1100,
         .gain = 0.5,
         .duty = 0.3,
         .env = voiced(0.01, 0.08),
         .filter = FilterMode::bandPass,
         .cutoff = 1300,
         .resonance = 1.5});
  return finish(s, "Monkey");
}

// A long hiss that ends in a soft rattle.
AudioClip snake() {
  Synth s;
  // The slow attack of 0.15 lets the hiss swell in, and the high-pass filter at 4000 takes the
  // rumble out of the noise.
  s.add({.wave = Waveform::noise,
         .length = 0.6,
         .gain = 0.6,
         .env = {.attack = 0.15, .decay = 0.2, .sustain = 0.7, .release = 0.3},
         .tremoloRate = 8,
         .tremoloDepth = 0.2,
         .filter = FilterMode::highPass,
         .cutoff = 4000});
  // Begins 0.05 before the hiss's length ends and fades in over the same 0.05, so the two cross
  // over. The deep tremolo, 40 a second, chops the noise into a rattle.
  s.add({.wave = Waveform::noise,
         .start = 0.55,
         .length = 0.3,
         .gain = 0.3,
         .env = voiced(0.05, 0.1),
         .tremoloRate = 40,
         .tremoloDepth = 0.9,
         .filter = FilterMode::bandPass,
         .cutoff = 3000});
  return finish(s, "Snake");
}

// Skittering leg clicks.
AudioClip spider() {
  Synth s;
  // The uneven spacing keeps the clicks from sounding like a machine. The smallest gap is 0.03,
  // longer than either layer below, so neighbouring steps stay separate.
  const double steps[] = {0, 0.04, 0.07, 0.12, 0.15, 0.2, 0.23, 0.28, 0.31, 0.36};
  for (double at : steps) {
    s.add({.wave = Waveform::noise,
           .start = at,
           .length = 0.015,
           .gain = 0.6,
           .env = struck(0.015),
           .filter = FilterMode::bandPass,
           .cutoff = 3000,
           .resonance = 2});
    // A faint tone on the same start gives each noise click a hint of pitch; at gain 0.2 against
    // 0.6 it stays in the background.
    s.add({.start = at, .length = 0.02, .freq = 1800, .gain = 0.2, .env = struck(0.02)});
  }
  return finish(s, "Spider");
}

// A snort, then a deep moo.
AudioClip bull() {
  Synth s;
  // The snort covers 0 to 0.12, and the moo waits until 0.25, which leaves a short breath between
  // them.
  s.add({.wave = Waveform::noise,
         .length = 0.12,
         .gain = 0.6,
         .env = voiced(0.01, 0.08),
         .filter = FilterMode::lowPass,
         .cutoff = 800});
  // The pitch sinks from 130 to 105 while the filter opens from 400 to 900, so the moo grows
  // brighter even as it falls.
  s.add({.wave = Waveform::saw,
         .start = 0.25,
         .length = 0.8,
         .freq = 130,
         .freqEnd = 105,
         .gain = 0.6,
         .env = voiced(0.1, 0.25),
         .vibratoRate = 4,
         .vibratoDepth = 0.2,
         .filter = FilterMode::lowPass,
         .cutoff = 400,
         .cutoffEnd = 900});
  return finish(s, "Bull");
}

// Two honking squawks.
AudioClip penguin() {
  Synth s;
  // The second squawk starts 0.07 after the first one's 0.15 is over, so they are heard as two.
  for (double at : {0.0, 0.22}) {
    s.add({.wave = Waveform::square,
           .start = at,
           .length = 0.15,
           .freq = 700,
           .freqEnd = 600,
           .gain = 0.5,
           .env = voiced(0.01, 0.04),
           .vibratoRate = 25,
           .vibratoDepth = 1,
           .filter = FilterMode::bandPass,
           .cutoff = 1500,
           .resonance = 1.5});
  }
  return finish(s, "Penguin");
}

// Chest beats and a grunt.
AudioClip gorilla() {
  Synth s;
  for (int k = 0; k < 4; ++k) {
    // Each beat drops a full octave, 110 to 55, within its 0.12, which gives the thump of a drum.
    // The next beat comes 0.15 after the last began.
    s.add({.start = 0.15 * k,
           .length = 0.12,
           .freq = 110,
           .freqEnd = 55,
           .gain = 0.8,
           .env = struck(0.12)});
    // The slap of the hand, a short burst on top of each beat. It repeats the beat's start
    // expression, so a new spacing has to go into both.
    s.add({.wave = Waveform::noise,
           .start = 0.15 * k,
           .length = 0.03,
           .gain = 0.3,
           .env = struck(0.03),
           .filter = FilterMode::lowPass,
           .cutoff = 1200});
  }
  // The last beat starts at 0.45 and lasts 0.12, to 0.57, so the grunt at 0.65 comes clear of it.
  s.add({.wave = Waveform::saw,
         .start = 0.65,
         .length = 0.3,
         .freq = 90,
         .freqEnd = 80,
         .gain = 0.5,
         .env = voiced(0.03, 0.1),
         .tremoloRate = 15,
         .tremoloDepth = 0.4,
         .filter = FilterMode::lowPass,
         .cutoff = 500});
  return finish(s, "Gorilla");
}

// A nasal, wobbling groan.
AudioClip camel() {
  Synth s;
  s.add({.wave = Waveform::saw,
         .length = 0.4,
         .freq = 160,
         .freqEnd = 120,
         .gain = 0.6,
         .env = voiced(0.08, 0.01),
         .tremoloRate = 12,
         .tremoloDepth = 0.5,
         .filter = FilterMode::bandPass,
         .cutoff = 700,
         .resonance = 1.5});
  // Joins the first half at 0.4 and 120, with the same tremolo and filter, so that the two sound
  // like one groan that dips and comes back up.
  s.add({.wave = Waveform::saw,
         .start = 0.4,
         .length = 0.4,
         .freq = 120,
         .freqEnd = 150,
         .gain = 0.6,
         .env = {.attack = 0.005, .decay = 0.1, .sustain = 0.8, .release = 0.2},
         .tremoloRate = 12,
         .tremoloDepth = 0.5,
         .filter = FilterMode::bandPass,
         .cutoff = 700,
         .resonance = 1.5});
  return finish(s, "Camel");
}

// Two grunting oinks.
AudioClip pig() {
  Synth s;
  for (double at : {0.0, 0.25}) {
    // The rising half of an oink. The tremolo, 45 a second, roughens the tone into a grunt.
    s.add({.wave = Waveform::square,
           .start = at,
           .length = 0.09,
           .freq = 300,
           .freqEnd = 380,
           .gain = 0.5,
           .env = voiced(0.01, 0.005),
           .tremoloRate = 45,
           .tremoloDepth = 0.8,
           .filter = FilterMode::bandPass,
           .cutoff = 900,
           .resonance = 2});
    // The falling half starts 0.09 later, exactly the first half's length, and at its end pitch of
    // 380. The oink is over at 0.18, before the next begins at 0.25.
    s.add({.wave = Waveform::square,
           .start = at + 0.09,
           .length = 0.09,
           .freq = 380,
           .freqEnd = 280,
           .gain = 0.5,
           .env = voiced(0.002, 0.04),
           .tremoloRate = 45,
           .tremoloDepth = 0.8,
           .filter = FilterMode::bandPass,
           .cutoff = 900,
           .resonance = 2});
  }
  return finish(s, "Pig");
}

// Rapid tiny chitters.
AudioClip squirrel() {
  Synth s;
  for (int k = 0; k < 8; ++k) {
    // Eight chitters, each 0.025 long in a slot of 0.045; the last starts at 0.315, so the whole
    // voice lasts about a third of a second.
    s.add({.wave = Waveform::triangle,
           .start = 0.045 * k,
           .length = 0.025,
           .freq = 3200,
           .freqEnd = 3600,
           .gain = 0.5,
           .env = voiced(0.002, 0.01)});
  }
  return finish(s, "Squirrel");
}

// Gentle slow bloops, like bubbles rising.
AudioClip turtle() {
  Synth s;
  for (double at : {0.0, 0.3}) {
    // The downward glide and the soft attack of 0.04 make each bloop round, without a click at its
    // start.
    s.add({.start = at,
           .length = 0.2,
           .freq = 300,
           .freqEnd = 180,
           .gain = 0.6,
           .env = voiced(0.04, 0.08),
           .filter = FilterMode::lowPass,
           .cutoff = 800});
  }
  // Keeps the 0.3 spacing of the two bloops but is short, quiet and rising, like a last small
  // bubble.
  s.add({.start = 0.6,
         .length = 0.08,
         .freq = 500,
         .freqEnd = 700,
         .gain = 0.3,
         .env = voiced(0.01, 0.04)});
  return finish(s, "Turtle");
}

// Two nasal quacks.
AudioClip duck() {
  Synth s;
  for (double at : {0.0, 0.2}) {
    // The narrow band around 1100, with the highest resonance among these voices, gives the nasal
    // tone.
    s.add({.wave = Waveform::saw,
           .start = at,
           .length = 0.14,
           .freq = 480,
           .freqEnd = 420,
           .gain = 0.6,
           .env = voiced(0.005, 0.04),
           .filter = FilterMode::bandPass,
           .cutoff = 1100,
           .resonance = 3});
    // Runs an octave below the quack at both ends, 240 against 480 and 210 against 420, with the
    // same timing and envelope. Retune or move the two layers together.
    s.add({.wave = Waveform::square,
           .start = at,
           .length = 0.14,
           .freq = 240,
           .freqEnd = 210,
           .gain = 0.2,
           .env = voiced(0.005, 0.04),
           .filter = FilterMode::lowPass,
           .cutoff = 1500});
  }
  return finish(s, "Duck");
}

}  // namespace

// Registers each recipe under its creature's name, handing over the function and not a finished
// clip. The name is the same text that the recipe gives its clip, so rename both together.
void addCreatureVoices(ClipLibrary& library) {
  library.add("Leopard", leopard);
  library.add("Elephant", elephant);
  library.add("Shark", shark);
  library.add("Bird", bird);
  library.add("Monkey", monkey);
  library.add("Snake", snake);
  library.add("Spider", spider);
  library.add("Bull", bull);
  library.add("Penguin", penguin);
  library.add("Gorilla", gorilla);
  library.add("Camel", camel);
  library.add("Pig", pig);
  library.add("Squirrel", squirrel);
  library.add("Turtle", turtle);
  library.add("Duck", duck);
}

}  // namespace sound::recipes
