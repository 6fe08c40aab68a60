// The voices of the game's music: drums, bass, arpeggio, pad and lead, each adding one hit or note
// into a bus at a sample position. Built from the same oscillators and filters as the effects, so the
// music and the effects sound like one machine. Deterministic: noise comes from the caller's seed.
#pragma once

#include <cstdint>

#include "../sounds/synth.h"

namespace qv::music {

using synth::Wave;

struct Note {
  long start = 0;   // sample position
  long length = 0;  // samples the key is held
  int midi = 60;
  double velocity = 1.0;
};

// Each adds into `bus`, which grows when a sound rings on past its end (the caller folds that tail
// back onto the start of the loop).
void Kick(Wave& bus, long at, double velocity);
void Snare(Wave& bus, long at, double velocity, std::uint32_t seed);
void Hat(Wave& bus, long at, double velocity, bool open, std::uint32_t seed);
void Crash(Wave& bus, long at, double velocity, std::uint32_t seed);
// A saw with a sub-octave sine under a low-pass whose cutoff snaps down after the attack.
void Bass(Wave& bus, const Note& note, double cutoffHz);
// A plucked pulse: short, bright at the start and closing quickly.
void Pluck(Wave& bus, const Note& note, double cutoffHz);
// Three detuned saws, slow in and slow out, behind a soft low-pass.
void Pad(Wave& bus, const Note& note);
// A rounded square with a delayed vibrato, for melodies.
void Lead(Wave& bus, const Note& note);

}  // namespace qv::music
