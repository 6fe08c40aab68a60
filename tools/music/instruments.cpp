/*
 * Renders each drum hit or note sample by sample into a shared bus through Add, which drops
 * positions before zero and grows the bus when a sound rings past its end. Every voice derives its
 * time t from the sample index, keeps its oscillator phases and filter state local to that one
 * call, and shapes the sound with an envelope that ends in a short linear fade. Bass, Pad and Lead
 * render the held length plus a fixed ring-out through HeldEnvelope. The drums and Pluck render a
 * fixed length whatever the note says.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace qv::music {
namespace {

using synth::kRate;

void Add(Wave& bus, long at, double value) {
  if (at < 0) return;
  const auto index = static_cast<std::size_t>(at);
  // Grows by a further kRate samples beyond the needed index, so a long tail resizes the bus about
  // once per second of overrun rather than on every sample.
  if (index >= bus.size()) bus.resize(index + static_cast<std::size_t>(kRate), 0.0);
  bus[index] += value;
}

// Held-key envelope: a linear attack, full while held, then an exponential release; reaches exactly
// zero at the end of the rendered stretch so nothing clicks when the voice stops.
double HeldEnvelope(double t, double held, double attack, double release, double ringOut) {
  // Linear rise over the attack: with Pad's 0.35 s attack, t = 0.1 gives a level of about 0.29.
  double level = std::min(1.0, t / attack);
  if (t > held) level *= std::exp(-(t - held) / release);
  const double tail = held + ringOut;
  // The 4 ms ramp ends at held + ringOut. For a bass held 0.5 s with a 0.12 s ring-out, t = 0.618
  // scales by 0.5, and from 0.62 on the result is 0.
  const double fade = std::clamp((tail - t) / 0.004, 0.0, 1.0);
  return level * fade;
}

// Truncates toward zero, so a render can stop a fraction of a sample short of its nominal length.
long RingSamples(double seconds) { return static_cast<long>(seconds * kRate); }

}  // namespace

void Kick(Wave& bus, long at, double velocity) {
  synth::Phase phase;
  const long length = RingSamples(0.45);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = synth::Glide(t, 0.08, 160.0, 46.0);
    // The body's frequency moves with t, so it runs through an accumulated phase. The click below
    // has a fixed pitch and can take t directly.
    const double body = synth::Sine(phase.Step(hz)) * synth::AttackDecay(t, 0.002, 0.13);
    const double click = std::exp(-t / 0.004) * 0.3 * synth::Sine(t * 1200.0);
    // A linear fade over the last 10 ms of the 0.45 s render stops the tail without a step.
    const double fade = std::clamp((0.45 - t) / 0.01, 0.0, 1.0);
    Add(bus, at + i, velocity * (body + click) * fade);
  }
}

void Snare(Wave& bus, long at, double velocity, std::uint32_t seed) {
  synth::Noise noise(seed);
  synth::Filter filter;
  synth::Phase phase;
  const long length = RingSamples(0.3);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Rattle is band-passed noise from the caller's seed, so the same seed gives the same hit. It
    // is mixed 1.4 to 0.6 against a short gliding tone.
    const double rattle = filter.Band(noise.Next(), 2200.0, 0.7) * synth::AttackDecay(t, 0.001, 0.07);
    const double tone = synth::Sine(phase.Step(synth::Glide(t, 0.05, 240.0, 180.0))) * synth::AttackDecay(t, 0.001, 0.04);
    const double fade = std::clamp((0.3 - t) / 0.01, 0.0, 1.0);
    Add(bus, at + i, velocity * (1.4 * rattle + 0.6 * tone) * fade);
  }
}

void Hat(Wave& bus, long at, double velocity, bool open, std::uint32_t seed) {
  synth::Noise noise(seed);
  synth::Filter filter;
  // An open hat decays five times slower (0.11 against 0.022) and renders four times longer (0.4 s
  // against 0.1 s).
  const double decay = open ? 0.11 : 0.022;
  const double seconds = open ? 0.4 : 0.1;
  const long length = RingSamples(seconds);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hiss = filter.High(noise.Next(), 7000.0, 0.9) * synth::AttackDecay(t, 0.0005, decay);
    const double fade = std::clamp((seconds - t) / 0.005, 0.0, 1.0);
    Add(bus, at + i, velocity * hiss * fade);
  }
}

void Crash(Wave& bus, long at, double velocity, std::uint32_t seed) {
  synth::Noise noise(seed);
  synth::Filter filter;
  const long length = RingSamples(1.6);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wash = filter.High(noise.Next(), synth::Glide(t, 1.2, 5000.0, 3000.0), 0.6) *
                        synth::AttackDecay(t, 0.002, 0.45);
    const double fade = std::clamp((1.6 - t) / 0.02, 0.0, 1.0);
    Add(bus, at + i, velocity * wash * fade);
  }
}

void Bass(Wave& bus, const Note& note, double cutoffHz) {
  synth::Phase saw, sub;
  synth::Filter filter;
  const double hz = synth::NoteHz(note.midi);
  const double held = static_cast<double>(note.length) / kRate;
  const double ringOut = 0.12;
  // note.length is in samples. Held is the same span in seconds, so HeldEnvelope starts its
  // release when the key lifts.
  const long length = note.length + RingSamples(ringOut);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double raw = 0.6 * synth::Saw(saw.Step(hz), hz / kRate) + 0.7 * synth::Sine(sub.Step(hz * 0.5));
    // The cutoff starts at four times cutoffHz and settles back with a 60 ms time constant. At 300
    // Hz it is 1200 Hz at t = 0 and about 631 Hz at t = 0.06.
    const double cutoff = cutoffHz * (1.0 + 3.0 * std::exp(-t / 0.06));
    const double voice = filter.Low(raw, cutoff, 1.1);
    Add(bus, note.start + i, note.velocity * voice * HeldEnvelope(t, held, 0.003, 0.03, ringOut));
  }
}

void Pluck(Wave& bus, const Note& note, double cutoffHz) {
  synth::Phase phase;
  synth::Filter filter;
  const double hz = synth::NoteHz(note.midi);
  const double seconds = 0.5;
  // note.length is not used here; every pluck lasts 0.5 s.
  const long length = RingSamples(seconds);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double p = phase.Step(hz);
    const double raw = 0.7 * synth::Pulse(p, hz / kRate, 0.3) + 0.4 * synth::Saw(p, hz / kRate);
    // The cutoff runs from 2.9 times cutoffHz down toward 0.4 times: at 1500 Hz, from 4350 Hz
    // toward 600 Hz.
    const double cutoff = cutoffHz * (0.4 + 2.5 * std::exp(-t / 0.05));
    const double level = synth::AttackDecay(t, 0.002, 0.12) * std::clamp((seconds - t) / 0.01, 0.0, 1.0);
    Add(bus, note.start + i, note.velocity * filter.Low(raw, cutoff, 1.4) * level);
  }
}

void Pad(Wave& bus, const Note& note) {
  // At 220 Hz these offsets put the outer saws near 219.0 and 221.1 Hz, so they beat slowly
  // against the middle one.
  static constexpr double kDetune[3] = {-0.0045, 0.0, 0.0052};
  synth::Phase phases[3];
  // Start the three saws apart so the chord swells rather than thumps.
  phases[0].value = 0.0;
  phases[1].value = 0.33;
  phases[2].value = 0.71;
  synth::Filter filter;
  const double hz = synth::NoteHz(note.midi);
  const double held = static_cast<double>(note.length) / kRate;
  const double ringOut = 1.2;
  const long length = note.length + RingSamples(ringOut);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double raw = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double f = hz * (1.0 + kDetune[k]);
      raw += synth::Saw(phases[k].Step(f), f / kRate);
    }
    // Dividing by three keeps the sum of three saws at about the level of one.
    const double voice = filter.Low(raw / 3.0, 1400.0, 0.8);
    Add(bus, note.start + i, note.velocity * voice * HeldEnvelope(t, held, 0.35, 0.35, ringOut));
  }
}

void Lead(Wave& bus, const Note& note) {
  synth::Phase phase;
  synth::Filter filter;
  const double hz = synth::NoteHz(note.midi);
  const double held = static_cast<double>(note.length) / kRate;
  const double ringOut = 0.3;
  const long length = note.length + RingSamples(ringOut);
  for (long i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The vibrato depth is zero until 0.15 s, then ramps to ±0.6% over the next 0.2 s, wobbling
    // 5.5 times per second.
    const double vibrato = 1.0 + 0.006 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * synth::Sine(t * 5.5);
    const double raw = synth::SoftSquare(phase.Step(hz * vibrato), 2.5);
    const double voice = filter.Low(raw, 2600.0, 0.9);
    Add(bus, note.start + i, note.velocity * voice * HeldEnvelope(t, held, 0.01, 0.07, ringOut));
  }
}

}  // namespace qv::music
