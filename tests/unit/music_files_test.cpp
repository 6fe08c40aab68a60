// The generated music, checked by numbers through the game's own decoder: every theme decodes, lasts
// at least 90 seconds before it loops, is audible, never clips, and its loop seam (the last samples
// running into the first) is as smooth as any other pair of neighbouring samples. The generator
// writes the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/music_files.h"
#include "platform/music_decoder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string kMusicFolder = QV_BUILD_DIR "/music/";

struct Decoded {
  int rate = 0;
  long total = 0;
  std::vector<double> samples;  // mono, -1..1
};

Decoded DecodeAll(const std::string& path) {
  Decoded out;
  const auto decoder = OpenVorbisFile(path);
  if (!decoder) return out;
  out.rate = decoder->SampleRate();
  out.total = decoder->TotalFrames();
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(decoder->Channels()));
  for (int got; (got = decoder->Read(chunk.data(), 4096)) > 0;) {
    for (int i = 0; i < got; ++i) out.samples.push_back(chunk[static_cast<std::size_t>(i * decoder->Channels())] / 32768.0);
  }
  return out;
}

double Db(double share) { return share > 0.0 ? 20.0 * std::log10(share) : -120.0; }

double RmsDb(const std::vector<double>& x, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return Db(std::sqrt(sum / static_cast<double>(to - from)));
}

// How sharply the sound bends at each sample: the second difference (how far a sample strays from
// the line through the two before it) of the sound under a 500 Hz low-pass, which leaves the hats'
// hiss out but keeps the step of a click. The low-pass runs round the loop: it starts warmed up on
// the end of the file, so index 0 and 1 are the bends across the seam.
std::vector<double> Bends(const std::vector<double>& x, int rate) {
  const double a = std::exp(-2.0 * M_PI * 500.0 / rate);
  const std::size_t n = x.size();
  double state = 0.0;
  for (std::size_t i = n - std::min<std::size_t>(n, 4000); i < n; ++i) state = a * state + (1.0 - a) * x[i];
  std::vector<double> low(n);
  for (std::size_t i = 0; i < n; ++i) low[i] = state = a * state + (1.0 - a) * x[i];
  std::vector<double> bends(n);
  for (std::size_t i = 0; i < n; ++i) {
    bends[i] = std::fabs(low[i] - 2.0 * low[(i + n - 1) % n] + low[(i + n - 2) % n]);
  }
  return bends;
}

double Quantile(std::vector<double> values, double share) {
  const auto at = values.begin() + static_cast<long>(share * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

class MusicFileTest : public ::testing::TestWithParam<int> {};

TEST_P(MusicFileTest, DecodesLongAudibleUnclippedAndLoopsSeamlessly) {
  const std::string file = kMusicFiles[static_cast<std::size_t>(GetParam())];
  const Decoded music = DecodeAll(kMusicFolder + file);
  ASSERT_GT(music.rate, 0) << file << " does not open as Ogg Vorbis";
  ASSERT_EQ(static_cast<long>(music.samples.size()), music.total) << file << " decodes to its stated length";
  const double seconds = static_cast<double>(music.samples.size()) / music.rate;
  EXPECT_GE(seconds, 90.0) << file;

  double peak = 0.0;
  for (const double s : music.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_LT(Db(peak), -0.5) << file << " clips or nearly does";
  const std::vector<double>& x = music.samples;
  EXPECT_GT(RmsDb(x, 0, x.size()), -24.0) << file << " is too quiet";
  // No stretch of ten seconds is silent: the loop has no gap, even in its quietest part.
  const std::size_t tenSeconds = static_cast<std::size_t>(music.rate) * 10;
  for (std::size_t from = 0; from + tenSeconds <= x.size(); from += tenSeconds) {
    EXPECT_GT(RmsDb(x, from, from + tenSeconds), -40.0) << file << " at " << from / music.rate << " s";
  }

  // The seam bends no more sharply than nine in ten of all samples do. (A loop cut even 37 samples
  // short, or ending in a fade or a gap, bends two to ten times more sharply than that.)
  const std::size_t n = x.size();
  const std::vector<double> bends = Bends(x, music.rate);
  const double ordinary = Quantile(bends, 0.9);
  EXPECT_LE(bends[0], ordinary) << file << ": the loop clicks";
  EXPECT_LE(bends[1], ordinary) << file << ": the loop clicks";
  // And the level either side of the seam is alike: nothing fades out or in at the loop point.
  const std::size_t edge = static_cast<std::size_t>(music.rate / 20);
  EXPECT_NEAR(RmsDb(x, n - edge, n), RmsDb(x, 0, edge), 6.0) << file;
  EXPECT_GT(RmsDb(x, 0, edge), -40.0) << file << " starts with a gap";
}

INSTANTIATE_TEST_SUITE_P(Themes, MusicFileTest, ::testing::Range(0, kMusicThemes),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kMusicFiles[static_cast<std::size_t>(info.param)];
                           return name.substr(0, name.find('.'));
                         });

TEST(MusicFiles, AreSmallAndTheGeneratorWritesTheSameBytesEveryRun) {
  const fs::path folder = fs::temp_directory_path() / ("qv_music_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const std::string command = std::string("\"") + QV_GEN_MUSIC_TOOL + "\" \"" + folder.string() + "\" > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::uintmax_t total = 0;
  for (const char* file : kMusicFiles) {
    const std::string built = read(kMusicFolder + file);
    EXPECT_FALSE(built.empty()) << file;
    EXPECT_TRUE(built == read(folder / file)) << file << " differs between two runs";
    total += built.size();
  }
  EXPECT_LT(total, 10u << 20) << "the music should stay a small part of the game";
  fs::remove_all(folder);
}

TEST(MusicFiles, TheDecoderRefusesWhatIsNotOggVorbis) {
  const fs::path folder = fs::temp_directory_path() / ("qv_music_bad_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "empty.ogg");
  std::ofstream(folder / "words.ogg") << "OggS but not really a stream, just words";
  {
    std::ifstream good(kMusicFolder + kMusicFiles[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(good)), std::istreambuf_iterator<char>());
    std::ofstream(folder / "cut.ogg", std::ios::binary) << bytes.substr(0, 200);
  }
  for (const char* name : {"missing.ogg", "empty.ogg", "words.ogg", "cut.ogg"}) {
    EXPECT_EQ(OpenVorbisFile((folder / name).string()), nullptr) << name;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace qv
