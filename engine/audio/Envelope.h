// An attack-decay-sustain-release loudness curve for one synthesized note.
#pragma once

namespace engine {

struct Envelope {
  double attack = 0.005;  // seconds from silence to full level
  double decay = 0.05;    // seconds from full level down to the sustain level
  double sustain = 0.7;   // level held while the note is held, 0..1
  double release = 0.08;  // seconds from the level at note-off to silence

  // Level at `t` seconds into a note held for `held` seconds; 0 once the release is over.
  double level(double t, double held) const {
    if (t < 0) return 0;
    if (t < held) return heldLevel(t);
    if (release <= 0) return 0;
    double fade = 1 - (t - held) / release;
    return fade > 0 ? heldLevel(held) * fade : 0;
  }

 private:
  double heldLevel(double t) const {
    if (t < attack) return t / attack;
    t -= attack;
    // A bowed decay, steep at first like a struck or plucked sound.
    if (t < decay) {
      double left = 1 - t / decay;
      return sustain + (1 - sustain) * left * left;
    }
    return sustain;
  }
};

}  // namespace engine
