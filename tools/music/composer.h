// Algorithmic composition of the game's themes. A theme is data: tempo, key, drum and bass patterns,
// an arpeggio order, and a list of sections, each with its chord progression and the parts that play
// in it. Compose turns a theme into one seamless loop: every bus is rendered with the sounds that ring
// past the end folded back onto the start, and the echoes wrap around too, so the last sample runs
// into the first as any two neighbouring samples do. The loop point sits between two sixteenths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instruments.h"

namespace qv::music {

// Parts of a section, by letter: K kick, S snare or clap, H hats, C crash on the section's first
// beat, B bass, A arpeggio, P pad, L lead melody.
struct Section {
  int bars = 8;
  std::vector<int> chords;  // scale degrees (0 = tonic), one per bar, repeated over the section
  const char* parts = "";
};

struct Theme {
  const char* file = "";
  const char* mood = "";
  double bpm = 120.0;     // asked for; the loop uses a whole number of samples per sixteenth
  int root = 45;          // MIDI note of the bass's tonic
  bool major = false;
  // Sixteen steps per bar. Drums: 'x' hit, 'X' accent, 'o' open hat, '.' nothing. Bass: 'R' root,
  // 'O' octave up, '5' fifth, '-' holds the note before, '.' rest.
  const char* kick = "";
  const char* snare = "";
  const char* hats = "";
  const char* bass = "";
  // Chord tones for the arpeggio, one per sixteenth (0..2 the triad, 3 the octave, 4 the third above).
  const char* arp = "";
  const char* leadRhythm = "";  // 'x' starts a note, '-' holds it, '.' rests; two bars long
  double swing = 0.0;           // share of a sixteenth the off-beat sixteenths are late
  double peakDb = -3.0;         // the loop's loudest sample; a calm theme sits lower
  double bassCutoff = 300.0;
  double arpCutoff = 1500.0;
  std::uint32_t seed = 1;
  std::vector<Section> sections;
};

struct Composition {
  std::vector<double> samples;  // one loop, mono, synth::kRate
  int stepSamples = 0;          // samples per sixteenth
  int bars = 0;
  double Bpm() const;
  double Seconds() const;
};

Composition Compose(const Theme& theme);

// The key as a musician names it: "A minor", "D major".
std::string KeyName(const Theme& theme);

}  // namespace qv::music
