// quorvax_gen_music <out-folder> [--report]
// Composes and renders the game's three music themes into <out-folder> as Ogg Vorbis files. With
// --report it also prints each theme's length, tempo, key and levels, to check the mix by numbers.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../sounds/synth.h"
#include "ogg_writer.h"
#include "themes.h"

namespace {

double Db(double share) { return share > 0.0 ? 20.0 * std::log10(share) : -120.0; }

// Mono 22 kHz keeps three themes of over 90 seconds near half a megabyte each; the effects are mono
// 22 kHz too, so the music sits in the same band.
constexpr float kQuality = 0.4f;

}  // namespace

int main(int argc, char** argv) {
  using namespace qv::music;
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--report") != 0)) {
    std::fprintf(stderr, "usage: quorvax_gen_music <out-folder> [--report]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool report = argc == 3;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "quorvax_gen_music: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }

  if (report) {
    std::printf("| file | mood | length (s) | tempo (bpm) | key | peak (dBFS) | RMS (dBFS) |\n"
                "|---|---|---:|---:|---|---:|---:|\n");
  }
  for (const Theme& theme : Themes()) {
    const Composition music = Compose(theme);
    const std::string path = (folder / theme.file).string();
    if (music.samples.empty() || !WriteLoopingOggVorbis(path, music.samples, qv::synth::kRate, kQuality)) {
      std::fprintf(stderr, "quorvax_gen_music: cannot write %s\n", path.c_str());
      return 1;
    }
    if (report) {
      double peak = 0.0, sum = 0.0;
      for (const double s : music.samples) {
        peak = std::max(peak, std::fabs(s));
        sum += s * s;
      }
      const double rms = std::sqrt(sum / static_cast<double>(music.samples.size()));
      std::printf("| %s | %s | %.1f | %.1f | %s | %.1f | %.1f |\n", theme.file, theme.mood, music.Seconds(),
                  music.Bpm(), KeyName(theme).c_str(), Db(peak), Db(rms));
    }
  }
  return 0;
}
