#include "composer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qv::music {
namespace {

using synth::kRate;

constexpr std::array<int, 7> kMinorScale = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};
constexpr int kSteps = 16;  // sixteenths in a bar

// Where each part sits above the bass's tonic.
constexpr int kPadOctave = 12;
constexpr int kArpOctave = 24;
constexpr int kLeadOctave = 24;

// How loud each bus goes into the mix.
constexpr double kDrumsGain = 0.9;
constexpr double kBassGain = 0.65;
constexpr double kPadGain = 0.45;
constexpr double kEchoBusGain = 0.55;

int ScaleNote(const Theme& theme, int degree) {
  const auto& scale = theme.major ? kMajorScale : kMinorScale;
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  const int index = degree - 7 * octave;
  return theme.root + 12 * octave + scale[static_cast<std::size_t>(index)];
}

// The bass keeps its chord roots within a fifth above the tonic, or drops them an octave.
int BassRoot(const Theme& theme, int degree) {
  const int note = ScaleNote(theme, degree);
  return note - theme.root > 7 ? note - 12 : note;
}

// Chord tone t of the triad on `degree`: 0..2 the triad, 3 the octave, 4 the third an octave up.
int ChordTone(const Theme& theme, int degree, int tone) {
  static constexpr int kDegreeOffset[5] = {0, 2, 4, 7, 9};
  return ScaleNote(theme, degree + kDegreeOffset[std::clamp(tone, 0, 4)]);
}

bool Has(const Section& section, char part) { return std::strchr(section.parts, part) != nullptr; }

char StepOf(const char* pattern, int step) {
  const std::size_t length = std::strlen(pattern);
  return length == 0 ? '.' : pattern[static_cast<std::size_t>(step) % length];
}

// A melody two bars long, as scale steps above each bar's chord root: notes on the rhythm's strong
// steps land on chord tones, the others walk by a step or two.
std::vector<int> Motif(const Theme& theme, synth::Noise& rng) {
  std::vector<int> degrees;
  int degree = 2;
  const std::size_t length = std::strlen(theme.leadRhythm);
  for (std::size_t step = 0; step < length; ++step) {
    if (theme.leadRhythm[step] != 'x') continue;
    if (step % 4 == 0) {
      static constexpr int kChordDegrees[4] = {0, 2, 4, 7};
      degree = kChordDegrees[static_cast<int>(rng.Uniform(0.0, 3.999))];
    } else {
      const int move = static_cast<int>(rng.Uniform(-2.0, 2.999));
      degree = std::clamp(degree + (move == 0 ? 1 : move), -1, 9);
    }
    degrees.push_back(degree);
  }
  return degrees;
}

// Sounds that ring past the loop's end are heard again over its start.
void FoldTail(Wave& bus, std::size_t loop) {
  for (std::size_t i = loop; i < bus.size(); ++i) bus[i % loop] += bus[i];
  bus.resize(loop, 0.0);
}

// Dotted-eighth echoes that wrap around the loop, so the seam carries the same echoes as any bar.
Wave CircularEcho(const Wave& dry, std::size_t delay) {
  static constexpr double kTaps[3] = {0.35, 0.15, 0.06};
  const std::size_t loop = dry.size();
  Wave wet = dry;
  for (std::size_t tap = 0; tap < 3; ++tap) {
    const std::size_t shift = (delay * (tap + 1)) % loop;
    for (std::size_t i = 0; i < loop; ++i) wet[i] += kTaps[tap] * dry[(i + loop - shift) % loop];
  }
  return wet;
}

}  // namespace

double Composition::Bpm() const { return stepSamples > 0 ? 60.0 * kRate / (4.0 * stepSamples) : 0.0; }
double Composition::Seconds() const { return static_cast<double>(samples.size()) / kRate; }

std::string KeyName(const Theme& theme) {
  static constexpr const char* kNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  return std::string(kNames[theme.root % 12]) + (theme.major ? " major" : " minor");
}

Composition Compose(const Theme& theme) {
  Composition result;
  result.stepSamples = static_cast<int>(std::lround(kRate * 60.0 / theme.bpm / 4.0));
  for (const Section& section : theme.sections) result.bars += section.bars;
  const long step = result.stepSamples;
  const auto loop = static_cast<std::size_t>(result.bars * kSteps * step);
  if (loop == 0) return result;

  Wave drums(loop, 0.0), bass(loop, 0.0), pad(loop, 0.0), echoBus(loop, 0.0);
  synth::Noise rng(theme.seed);
  auto seed = [&rng] { return static_cast<std::uint32_t>(rng.Uniform(1.0, 4.0e9)); };

  int bar = 0;
  for (const Section& section : theme.sections) {
    const std::vector<int> motif = Motif(theme, rng);
    const std::size_t motifHalf = motif.size() / 2;
    for (int inSection = 0; inSection < section.bars; ++inSection, ++bar) {
      const int chord = section.chords.empty() ? 0 : section.chords[static_cast<std::size_t>(inSection) % section.chords.size()];
      const long barStart = static_cast<long>(bar) * kSteps * step;
      if (Has(section, 'C') && inSection == 0) Crash(drums, barStart, 0.45, seed());
      if (Has(section, 'P')) {
        for (int tone = 0; tone < 3; ++tone) {
          Pad(pad, Note{barStart, kSteps * step, ChordTone(theme, chord, tone) + kPadOctave, 0.3});
        }
      }

      std::size_t motifNote = (inSection % 2 == 0) ? 0 : motifHalf;
      for (int s = 0; s < kSteps; ++s) {
        const long late = (s % 2 == 1) ? std::lround(theme.swing * static_cast<double>(step)) : 0;
        const long at = barStart + s * step + late;
        const char k = StepOf(theme.kick, s);
        if (Has(section, 'K') && (k == 'x' || k == 'X')) Kick(drums, at, k == 'X' ? 1.0 : 0.85);
        const char sn = StepOf(theme.snare, s);
        if (Has(section, 'S') && (sn == 'x' || sn == 'X')) Snare(drums, at, sn == 'X' ? 0.6 : 0.45, seed());
        const char h = StepOf(theme.hats, s);
        if (Has(section, 'H') && h != '.') Hat(drums, at, h == 'X' ? 0.4 : 0.28, h == 'o', seed());

        if (Has(section, 'A')) {
          const int tone = StepOf(theme.arp, s) - '0';
          const double accent = s % 4 == 0 ? 0.5 : 0.38;
          Pluck(echoBus, Note{at, step, ChordTone(theme, chord, tone) + kArpOctave, accent}, theme.arpCutoff);
        }

        const char b = StepOf(theme.bass, s);
        if (Has(section, 'B') && (b == 'R' || b == 'O' || b == '5')) {
          int held = 1;
          while (held < kSteps - s && StepOf(theme.bass, s + held) == '-') ++held;
          const int midi = BassRoot(theme, chord) + (b == 'O' ? 12 : b == '5' ? 7 : 0);
          const long length = held * step - step / 5;
          Bass(bass, Note{at, length, midi, 0.8}, theme.bassCutoff);
        }
      }

      // The lead follows the two-bar rhythm; each bar plays its half of the motif over its own chord.
      if (Has(section, 'L')) {
        const int firstStep = (inSection % 2) * kSteps;
        for (int s = 0; s < kSteps; ++s) {
          if (StepOf(theme.leadRhythm, firstStep + s) != 'x' || motifNote >= motif.size()) continue;
          int held = 1;
          while (s + held < kSteps && StepOf(theme.leadRhythm, firstStep + s + held) == '-') ++held;
          const int midi = ScaleNote(theme, chord + motif[motifNote]) + kLeadOctave;
          Lead(echoBus, Note{barStart + s * step, held * step - step / 4, midi, 0.3});
          ++motifNote;
        }
      }
    }
  }

  for (Wave* bus : {&drums, &bass, &pad, &echoBus}) FoldTail(*bus, loop);
  const Wave echoed = CircularEcho(echoBus, static_cast<std::size_t>(3 * step));

  Wave& mix = result.samples;
  mix.resize(loop);
  double mean = 0.0;
  for (std::size_t i = 0; i < loop; ++i) {
    mix[i] = kDrumsGain * drums[i] + kBassGain * bass[i] + kPadGain * pad[i] + kEchoBusGain * echoed[i];
    mean += mix[i];
  }
  mean /= static_cast<double>(loop);
  // A gentle saturation glues the mix and rounds the drum peaks; every step here works sample by
  // sample, so the loop stays seamless.
  double rawPeak = 0.0;
  for (double& s : mix) {
    s -= mean;
    rawPeak = std::max(rawPeak, std::fabs(s));
  }
  if (rawPeak <= 0.0) return result;
  double squeezedPeak = 0.0;
  for (double& s : mix) {
    s = std::tanh(1.6 * s / rawPeak);
    squeezedPeak = std::max(squeezedPeak, std::fabs(s));
  }
  // At most -3 dBFS leaves room for the encoder's overshoot.
  const double peak = std::pow(10.0, std::min(theme.peakDb, -3.0) / 20.0);
  for (double& s : mix) s *= peak / squeezedPeak;
  // The file starts half a sixteenth before the first downbeat, so the loop point falls between two
  // steps, where no note begins: whatever is heard across it is the steady ring of what played.
  std::rotate(mix.begin(), mix.end() - step / 2, mix.end());
  return result;
}

}  // namespace qv::music
