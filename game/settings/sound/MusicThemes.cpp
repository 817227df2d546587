// The three music themes: eight-bar stereo loops with drums, bass, chords and a melody.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/Synth.h"
#include "game/settings/sound/SoundRecipes.h"

namespace sound::recipes {

using namespace engine;

namespace {

// Together with beatsPerBar this fixes the loop at 32 beats. Theme one has one chord and root per
// bar, the other two repeat four by bar % 4, and the melodies use absolute beats, so a new value
// needs new note tables.
constexpr int bars = 8;
constexpr int beatsPerBar = 4;

// Beats count from the start of the loop and midi is a pitch, except in a bass line, where beats
// count from the start of the bar and midi is semitones above that bar's root.
struct Note {
  double beat;
  double beats;
  int midi;
};

using Chord = std::array<int, 3>;

// Seconds per beat and the loop the theme is rendered into.
class Score {
 public:
  // At 128 bpm a beat lasts 60 / 128 = 0.46875 s, so the 32 beats need a buffer of 15 s.
  Score(double bpm, std::uint32_t seed)
      : beat_(60.0 / bpm), synth_(2, bars * beatsPerBar * 60.0 / bpm, seed) {}

  // Plain scaling, so it serves for durations as well as start times: at 120 bpm, at(0.75) is
  // 0.375 s.
  double at(double beats) const { return beats * beat_; }
  double beat() const { return beat_; }
  Synth& synth() { return synth_; }
  // A separate buffer as long as the main one, so an effect can be applied to one part before it
  // is mixed in.
  Synth layer() const { return Synth(2, bars * beatsPerBar * beat_); }

  // Calls `hit` with the start of every step marked 'x' in a one-bar pattern of sixteenths,
  // in every bar.
  template <typename Hit>
  void everyBar(std::string_view pattern, Hit hit) const {
    for (int bar = 0; bar < bars; ++bar) {
      for (std::size_t step = 0; step < pattern.size(); ++step) {
        // A step is a quarter of a beat, so 16 characters fill a bar and a longer pattern would
        // spill into the next one. With bar = 2, step 6 lands on beat 2 * 4 + 1.5 = 9.5.
        if (pattern[step] == 'x') hit(at(bar * beatsPerBar + step * 0.25));
      }
    }
  }

 private:
  double beat_;
  Synth synth_;
};

// With no sustain level the sound dies away by itself, as a hit or a plucked string does. The
// kick, marimba and pluck pass their own length as decay, so the fade spans the note.
Envelope struck(double decay) {
  return {.attack = 0.002, .decay = decay, .sustain = 0, .release = 0.02};
}

void kick(Synth& s, double at, double gain) {
  s.add(
      {.start = at, .length = 0.14, .freq = 150, .freqEnd = 45, .gain = gain, .env = struck(0.14)});
}

void snare(Synth& s, double at, double gain) {
  s.add({.wave = Waveform::noise,
         .start = at,
         .length = 0.12,
         .gain = gain,
         .pan = 0.1,
         .env = struck(0.12),
         .filter = FilterMode::bandPass,
         .cutoff = 1800,
         .resonance = 0.7});
  s.add({.wave = Waveform::triangle,
         .start = at,
         .length = 0.06,
         .freq = 190,
         .gain = gain * 0.5,
         .env = struck(0.06)});
}

void hat(Synth& s, double at, double gain, double pan) {
  s.add({.wave = Waveform::noise,
         .start = at,
         .length = 0.03,
         .gain = gain,
         .pan = pan,
         .env = struck(0.03),
         .filter = FilterMode::highPass,
         .cutoff = 8000});
}

void shaker(Synth& s, double at, double gain) {
  s.add({.wave = Waveform::noise,
         .start = at,
         .length = 0.05,
         .gain = gain,
         .pan = -0.4,
         .env = {.attack = 0.015, .decay = 0.04, .sustain = 0, .release = 0.01},
         .filter = FilterMode::highPass,
         .cutoff = 6000});
}

void tom(Synth& s, double at, double hz, double gain) {
  s.add({.start = at,
         .length = 0.2,
         .freq = hz,
         .freqEnd = hz * 0.5,
         .gain = gain,
         .pan = -0.2,
         .env = struck(0.2)});
}

// Wooden mallet: a sine with a bright, quickly fading overtone.
void marimba(Synth& s, double at, int midi, double gain, double pan) {
  const double hz = Synth::midiHz(midi);
  s.add({.start = at, .length = 0.35, .freq = hz, .gain = gain, .pan = pan, .env = struck(0.35)});
  s.add({.start = at,
         .length = 0.06,
         .freq = hz * 4,
         .gain = gain * 0.2,
         .pan = pan,
         .env = struck(0.06)});
}

// Plucked string: a triangle whose brightness closes as it fades.
void pluck(Synth& s, double at, int midi, double gain, double pan) {
  s.add({.wave = Waveform::triangle,
         .start = at,
         .length = 0.4,
         .freq = Synth::midiHz(midi),
         .gain = gain,
         .pan = pan,
         .env = struck(0.4),
         .filter = FilterMode::lowPass,
         .cutoff = 3000,
         .cutoffEnd = 500});
}

// The envelope holds at 0.8 while the note lasts, so unlike the struck sounds the caller has to
// give a length. The quiet triangle an octave up adds some edge to the tone.
void flute(Synth& s, double at, double seconds, int midi, double gain) {
  const double hz = Synth::midiHz(midi);
  const Envelope breath{.attack = 0.05, .decay = 0.1, .sustain = 0.8, .release = 0.12};
  s.add({.start = at,
         .length = seconds,
         .freq = hz,
         .gain = gain,
         .pan = 0.15,
         .env = breath,
         .vibratoRate = 5,
         .vibratoDepth = 0.15});
  s.add({.wave = Waveform::triangle,
         .start = at,
         .length = seconds,
         .freq = hz * 2,
         .gain = gain * 0.12,
         .pan = 0.15,
         .env = breath});
}

// One filtered saw per chord tone, spread left, centre and right. The loop, pans and Chord share
// the size three and must change together.
void pad(Synth& s, double at, double seconds, const Chord& chord, double gain) {
  const double pans[] = {-0.4, 0, 0.4};
  for (int k = 0; k < 3; ++k) {
    s.add({.wave = Waveform::saw,
           .start = at,
           .length = seconds,
           .freq = Synth::midiHz(chord[k]),
           .gain = gain,
           .pan = pans[k],
           .env = {.attack = 0.4, .decay = 0.3, .sustain = 0.8, .release = 0.4},
           .filter = FilterMode::lowPass,
           .cutoff = 1200});
  }
}

// A bright jungle run in C major: marimba melody and off-beat chords over a bouncing bass.
AudioClip themeOne() {
  Score score(128, 11);
  Synth& s = score.synth();
  const std::array<Chord, bars> chords = {{{60, 64, 67},
                                           {59, 62, 67},
                                           {60, 64, 69},
                                           {60, 65, 69},
                                           {60, 64, 67},
                                           {59, 62, 67},
                                           {60, 65, 69},
                                           {59, 62, 67}}};
  // Kept apart from the chords because their lowest tone isn't always the root: the second bar
  // pairs B, D, G with a low G (43). The last bar's G leads back to the opening C when the loop
  // restarts.
  const int roots[bars] = {48, 43, 45, 41, 48, 43, 41, 43};
  const Note melody[] = {
      {0, .5, 76},    {.5, .5, 79},   {1, 1, 84},     {2, .5, 79},    {2.5, .5, 76},  {3, 1, 79},
      {4, .5, 74},    {4.5, .5, 79},  {5, 1, 83},     {6, .5, 81},    {6.5, .5, 79},  {7, 1, 74},
      {8, .5, 72},    {8.5, .5, 76},  {9, 1, 81},     {10, .5, 79},   {10.5, .5, 76}, {11, 1, 72},
      {12, .5, 77},   {12.5, .5, 81}, {13, 1.5, 84},  {14.5, .5, 81}, {15, 1, 79},    {16, .5, 76},
      {16.5, .5, 79}, {17, .5, 84},   {17.5, .5, 86}, {18, 1, 88},    {19, 1, 84},    {20, .5, 86},
      {20.5, .5, 83}, {21, 1, 79},    {22, .5, 81},   {22.5, .5, 83}, {23, 1, 86},    {24, .5, 84},
      {24.5, .5, 81}, {25, 1, 77},    {26, .5, 81},   {26.5, .5, 84}, {27, 1, 81},    {28, 1, 79},
      {29, .5, 83},   {29.5, .5, 81}, {30, 1, 79},    {31, 1, 74}};
  for (const Note& n : melody) marimba(s, score.at(n.beat), n.midi, 0.5, 0.1);

  // Offsets are 0 for the root, 7 for the fifth and 12 for the octave. Over root 43 the bar plays
  // 43, 43, 55, 50, 55.
  const Note bassLine[] = {{0, .75, 0}, {1.5, .4, 0}, {2, .5, 12}, {3, .4, 7}, {3.5, .4, 12}};
  for (int bar = 0; bar < bars; ++bar) {
    for (const Note& n : bassLine) {
      s.add({.wave = Waveform::triangle,
             .start = score.at(bar * beatsPerBar + n.beat),
             .length = score.at(n.beats),
             .freq = Synth::midiHz(roots[bar] + n.midi),
             .gain = 0.55,
             .env = {.attack = 0.005, .decay = 0.15, .sustain = 0.5, .release = 0.05}});
    }
    for (double off : {0.5, 1.5, 2.5, 3.5}) {
      for (int k = 0; k < 3; ++k) {
        marimba(s, score.at(bar * beatsPerBar + off), chords[bar][k], 0.12, k - 1.0);
      }
    }
  }
  // Steps 0, 6 and 8 are beats 0, 1.5 and 2, the same places as the first three bass notes, so
  // kick and bass lock together.
  score.everyBar("x.....x.x.......", [&](double at) { kick(s, at, 0.7); });
  score.everyBar("....x.......x...", [&](double at) { snare(s, at, 0.35); });
  score.everyBar(".x.x.x.x.x.x.x.x", [&](double at) { shaker(s, at, 0.12); });
  score.everyBar("..........x..x..", [&](double at) { tom(s, at, 220, 0.3); });
  // Comes after the last layer, since it sets the peak of the finished sum; the gains above matter
  // only relative to each other.
  s.normalize(0.7f);
  return s.toClip("Theme1");
}

// Calm and sunny in F major: a soft pad, plucked arpeggios and a flute with a gentle echo.
AudioClip themeTwo() {
  Score score(120, 23);
  Synth& s = score.synth();
  // F, D minor, B flat and C, played twice through by bar % 4. The roots below use the same index.
  const std::array<Chord, 4> chords = {{{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}}};
  const int roots[4] = {41, 38, 46, 48};
  // 0 to 2 pick a chord tone and 3 means the first tone an octave up. For 65, 69, 72 the bar plays
  // 65, 69, 72, 77, 72, 69, 72, 77.
  const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < bars; ++bar) {
    const Chord& chord = chords[bar % 4];
    const double barStart = score.at(bar * beatsPerBar);
    pad(s, barStart, score.at(beatsPerBar) - 0.3, chord, 0.08);
    for (int step = 0; step < 8; ++step) {
      const int note = arp[step] == 3 ? chord[0] + 12 : chord[arp[step]];
      pluck(s, barStart + score.at(step * 0.5), note, 0.22, step % 2 == 0 ? -0.3 : 0.3);
    }
    for (double half : {0.0, 2.0}) {
      s.add({.wave = Waveform::triangle,
             .start = barStart + score.at(half),
             .length = score.at(1.8),
             .freq = Synth::midiHz(roots[bar % 4]),
             .gain = 0.5,
             .env = {.attack = 0.01, .decay = 0.3, .sustain = 0.6, .release = 0.15}});
    }
  }
  const Note melody[] = {{0, 1, 72},   {1, 1, 77},     {2, 1.5, 81},   {3.5, .5, 79},  {4, 1, 77},
                         {5, 1, 74},   {6, 2, 69},     {8, 1, 70},     {9, 1, 74},     {10, 1, 77},
                         {11, 1, 79},  {12, 1.5, 76},  {13.5, .5, 74}, {14, 2, 72},    {16, 1, 81},
                         {17, .5, 79}, {17.5, .5, 77}, {18, 2, 72},    {20, 1, 74},    {21, 1, 77},
                         {22, 1, 81},  {23, 1, 79},    {24, 1.5, 77},  {25.5, .5, 74}, {26, 1, 70},
                         {27, 1, 74},  {28, 1, 76},    {29, 1, 79},    {30, 2, 72}};
  // The flute gets its own layer so the echo doesn't smear the pad, plucks and bass already in s.
  Synth lead = score.layer();
  for (const Note& n : melody) {
    flute(lead, score.at(n.beat), score.at(n.beats) * 0.9, n.midi, 0.4);
  }
  // Three quarters of a beat, 0.375 s here, puts the repeat off the beat yet in time. It has to
  // run before mix, which adds the layer to the main buffer.
  lead.echo(score.at(0.75), 0.3);
  s.mix(lead, 1.0f);
  score.everyBar("x.......x.......", [&](double at) { kick(s, at, 0.45); });
  score.everyBar("....x.......x...", [&](double at) { snare(s, at, 0.12); });
  score.everyBar("..x...x...x...x.", [&](double at) { hat(s, at, 0.1, 0.3); });
  s.normalize(0.65f);
  return s.toClip("Theme2");
}

// A driving chase in A minor: pumping saw bass, a square lead and four-on-the-floor drums.
AudioClip themeThree() {
  Score score(140, 37);
  Synth& s = score.synth();
  const std::array<Chord, 4> chords = {{{69, 72, 76}, {69, 72, 77}, {67, 72, 76}, {67, 71, 74}}};
  const int roots[4] = {45, 41, 48, 43};
  for (int bar = 0; bar < bars; ++bar) {
    const double barStart = score.at(bar * beatsPerBar);
    for (int step = 0; step < 8; ++step) {
      // Every fourth eighth note jumps an octave: over root 45 the bar plays 45, 45, 45, 57 twice.
      const int midi = roots[bar % 4] + (step % 4 == 3 ? 12 : 0);
      // The note fills 0.4 of a 0.5 beat step while its filter closes from 1400 to 300 Hz;
      // starting that sweep afresh on each step gives the pumping.
      s.add({.wave = Waveform::saw,
             .start = barStart + score.at(step * 0.5),
             .length = score.at(0.4),
             .freq = Synth::midiHz(midi),
             .gain = 0.45,
             .env = {.attack = 0.003, .decay = 0.12, .sustain = 0.4, .release = 0.04},
             .filter = FilterMode::lowPass,
             .cutoff = 1400,
             .cutoffEnd = 300,
             .resonance = 1.5});
    }
    for (double off : {0.5, 1.5, 2.5, 3.5}) {
      for (int k = 0; k < 3; ++k) {
        s.add({.wave = Waveform::square,
               .start = barStart + score.at(off),
               .length = 0.08,
               .freq = Synth::midiHz(chords[bar % 4][k]),
               .gain = 0.07,
               .pan = k - 1.0,
               .env = struck(0.12),
               .filter = FilterMode::lowPass,
               .cutoff = 2000});
      }
    }
  }
  const Note phrase[] = {
      {0, .5, 69},  {.5, .5, 72},    {1, .5, 76},   {1.5, 1, 81},  {2.5, .5, 79},  {3, 1, 76},
      {4, .5, 77},  {4.5, .5, 76},   {5, .5, 72},   {5.5, 1, 69},  {6.5, .5, 72},  {7, 1, 77},
      {8, .75, 79}, {8.75, .75, 76}, {9.5, .5, 72}, {10, .5, 76},  {10.5, .5, 79}, {11, 1, 84},
      {12, .5, 83}, {12.5, .5, 81},  {13, .5, 79},  {13.5, 1, 74}, {14.5, .5, 71}, {15, 1, 74}};
  const Note ending[] = {{28, .5, 74},   {28.5, .5, 76}, {29, .5, 79},  {29.5, 1, 83},
                         {30.5, .5, 81}, {31, .5, 79},   {31.5, .5, 76}};
  // The offset moves a note later in the loop so a table can be reused: beat 4 with offset 16
  // starts at beat 20. The 0.85 leaves a gap between notes.
  auto lead = [&](const Note& n, double offsetBeats) {
    s.add({.wave = Waveform::square,
           .start = score.at(n.beat + offsetBeats),
           .length = score.at(n.beats) * 0.85,
           .freq = Synth::midiHz(n.midi),
           .gain = 0.22,
           .pan = -0.1,
           .duty = 0.25,
           .env = {.attack = 0.005, .decay = 0.08, .sustain = 0.7, .release = 0.06},
           .vibratoRate = 5.5,
           .vibratoDepth = 0.12,
           .filter = FilterMode::lowPass,
           .cutoff = 2500});
  };
  for (const Note& n : phrase) lead(n, 0);
  for (const Note& n : std::span(phrase).first(14)) lead(n, 16);
  for (const Note& n : ending) lead(n, 0);
  score.everyBar("x...x...x...x...", [&](double at) { kick(s, at, 0.75); });
  score.everyBar("....x.......x...", [&](double at) { snare(s, at, 0.4); });
  score.everyBar("..x...x...x...x.", [&](double at) { hat(s, at, 0.15, 0.35); });
  // Beat 31, the last of the loop. Four toms on its sixteenths fall through 260, 220, 180 and 140
  // Hz to lead back to the start.
  const double fill = score.at((bars - 1) * beatsPerBar + 3);
  for (int k = 0; k < 4; ++k) tom(s, fill + score.at(0.25 * k), 260 - 40 * k, 0.35);
  s.normalize(0.7f);
  return s.toClip("Theme3");
}

}  // namespace

// Hands over the functions uncalled, so a theme can be rendered when it is first needed. Each key
// repeats the name passed to toClip and listed in SoundBank::themeNames; change all three
// together.
void addThemes(ClipLibrary& library) {
  library.add("Theme1", themeOne);
  library.add("Theme2", themeTwo);
  library.add("Theme3", themeThree);
}

}  // namespace sound::recipes
