// The music streamer over a recording sink and made-up streams whose every sample tells which theme
// and which frame it is, so the tests can read exactly what the player would have heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_music_sink.h"
#include "platform/music_streamer.h"

namespace qv {
namespace {

// Frame i of a stream is base + i: a loop of `length` frames (not a whole number of chunks, so the
// loop point falls inside a chunk).
struct FakeStream {
  int base = 0;
  int length = 10000;
};

class CountingDecoder final : public MusicDecoder {
 public:
  explicit CountingDecoder(FakeStream stream) : stream_(stream) {}
  int Read(std::int16_t* out, int maxFrames) override {
    int frames = 0;
    while (frames < maxFrames && position_ < stream_.length) out[frames++] = static_cast<std::int16_t>(stream_.base + position_++);
    return frames;
  }
  bool Rewind() override {
    position_ = 0;
    return true;
  }
  int Channels() const override { return 1; }
  int SampleRate() const override { return 22050; }
  long TotalFrames() const override { return stream_.length; }

 private:
  FakeStream stream_;
  int position_ = 0;
};

const std::map<std::string, FakeStream> kStreams = {
    {"attract", {-30000, 10000}},
    {"game", {0, 10000}},
    {"name", {20000, 7000}},
};

std::string ThemeOf(std::int16_t sample) {
  for (const auto& [name, stream] : kStreams) {
    if (sample >= stream.base && sample < stream.base + stream.length) return name;
  }
  return "?";
}

class MusicStreamerTest : public ::testing::Test {
 protected:
  MusicStreamer::Opener Opener() {
    return [this](const std::string& path) -> std::unique_ptr<MusicDecoder> {
      ++opens[path];
      const auto found = kStreams.find(path);
      if (found == kStreams.end()) return nullptr;
      return std::make_unique<CountingDecoder>(found->second);
    };
  }

  // One game frame: the decoder catches up, the frame feeds the sink, the output plays `played`
  // buffers.
  void Frame(int played = 1) {
    while (music.DecodeAhead()) {
    }
    music.Tick();
    sink.PlayBuffers(played);
  }
  void Frames(int count, int played = 1) {
    for (int i = 0; i < count; ++i) Frame(played);
  }

  // Every heard sample from `from` up to `to` follows its predecessor in the theme's loop.
  void ExpectSeamless(const std::string& theme, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    const FakeStream& stream = kStreams.at(theme);
    const auto& heard = sink.Heard();
    for (std::size_t i = from; i < std::min(to, heard.size()); ++i) {
      ASSERT_EQ(heard[i], stream.base + static_cast<int>((i - from) % static_cast<std::size_t>(stream.length)))
          << theme << " at heard sample " << i;
    }
  }

  std::map<std::string, int> opens;
  HeadlessMusicSink sink;
  MusicStreamer music{sink, Opener(), MusicStreamer::Decoding::OnDemand};
};

TEST_F(MusicStreamerTest, AThemePlaysFromItsStartFadesInAndLoopsWithoutAGap) {
  music.SetVolume(0.5f);
  music.Play("name");
  EXPECT_EQ(music.Current(), "name");
  Frame();
  EXPECT_GT(music.Gain(), 0.0f);
  EXPECT_LT(music.Gain(), 0.1f) << "it fades in";
  Frames(MusicStreamer::kFadeFrames);
  EXPECT_FLOAT_EQ(music.Gain(), MusicStreamer::kMusicGain * 0.5f);
  EXPECT_FLOAT_EQ(sink.Gain(), music.Gain());
  EXPECT_EQ(sink.SampleRate(), 22050);
  // 26 buffers of 4096 frames run through the 7000-frame loop fifteen times.
  ASSERT_GT(sink.Heard().size(), 15u * 7000u);
  ExpectSeamless("name");
  EXPECT_EQ(opens["name"], 1);
}

TEST_F(MusicStreamerTest, TheThemeAlreadyPlayingIsNotRestarted) {
  music.Play("game");
  Frames(40);
  music.Play("game");
  Frames(5);
  music.Stop();
  Frames(3);
  music.Play("game");  // asked back while fading out: it carries on where it was
  Frames(40);
  EXPECT_EQ(opens["game"], 1);
  EXPECT_EQ(sink.Halts(), 0);
  EXPECT_FALSE(music.FadingOut());
  EXPECT_FLOAT_EQ(music.Gain(), MusicStreamer::kMusicGain);
  ExpectSeamless("game");
}

TEST_F(MusicStreamerTest, AChangeMidBufferFadesTheOldThemeOutAndStartsTheNewOneAtItsFirstSample) {
  music.Play("attract");
  Frames(30, 1);
  // The output is in the middle of its queue and the decoder has chunks of the old theme waiting.
  ASSERT_GT(sink.QueuedBuffers(), 1u);
  music.Play("game");
  EXPECT_EQ(music.Current(), "attract");
  EXPECT_EQ(music.Next(), "game");

  float lastGain = music.Gain();
  for (int frame = 1; frame < MusicStreamer::kFadeFrames; ++frame) {
    Frame(1);
    EXPECT_LT(music.Gain(), lastGain) << "frame " << frame << " of the fade";
    lastGain = music.Gain();
    EXPECT_TRUE(sink.Playing()) << "the old theme is fed until the fade ends";
  }
  const std::size_t heardBefore = sink.Heard().size();
  Frame(0);
  EXPECT_EQ(sink.Halts(), 1) << "what was queued of the old theme is dropped";
  EXPECT_EQ(music.Current(), "game");
  EXPECT_EQ(music.Next(), "");
  Frame(0);  // the decoder opens the new theme; the next frame queues it
  ASSERT_FALSE(sink.QueuedHeads().empty());
  EXPECT_EQ(sink.QueuedHeads().front(), kStreams.at("game").base) << "the new theme starts at its first sample";

  Frames(40, 1);
  ExpectSeamless("attract", 0, heardBefore);
  ExpectSeamless("game", heardBefore);
  EXPECT_FLOAT_EQ(music.Gain(), MusicStreamer::kMusicGain);
}

TEST_F(MusicStreamerTest, StopFadesOutThenNothingIsQueuedOrDecoded) {
  music.Play("attract");
  Frames(30);
  music.Stop();
  float lastGain = music.Gain();
  for (int frame = 1; frame < MusicStreamer::kFadeFrames; ++frame) {
    Frame();
    EXPECT_LT(music.Gain(), lastGain);
    lastGain = music.Gain();
  }
  Frame();
  EXPECT_EQ(music.Gain(), 0.0f);
  EXPECT_EQ(music.Current(), "");
  EXPECT_EQ(sink.QueuedBuffers(), 0u);
  EXPECT_FALSE(sink.Playing());
  const long decoded = music.DecodedFrames();
  const std::size_t heard = sink.Heard().size();
  Frames(20);
  EXPECT_EQ(music.DecodedFrames(), decoded);
  EXPECT_EQ(sink.Heard().size(), heard);
  music.Stop();  // stopping silence does nothing
  Frames(2);
  EXPECT_EQ(sink.Halts(), 1);
}

TEST_F(MusicStreamerTest, AtVolumeZeroNothingIsDecodedAndTheVolumeAppliesAtOnce) {
  music.Play("game");
  Frames(30);
  music.SetVolume(0.0f);
  EXPECT_EQ(sink.Gain(), 0.0f) << "heard at once, before the next frame";
  Frame();
  EXPECT_FALSE(sink.Playing());
  const long decoded = music.DecodedFrames();
  music.Play("attract");  // a theme change while silent decodes nothing either
  Frames(60);
  EXPECT_EQ(music.DecodedFrames(), decoded);
  EXPECT_EQ(sink.QueuedBuffers(), 0u);

  music.SetVolume(0.8f);
  Frames(MusicStreamer::kFadeFrames + 5);
  EXPECT_EQ(music.Current(), "attract");
  EXPECT_GT(music.DecodedFrames(), decoded);
  EXPECT_FLOAT_EQ(sink.Gain(), MusicStreamer::kMusicGain * 0.8f);
  ASSERT_FALSE(sink.Heard().empty());
  EXPECT_EQ(ThemeOf(sink.Heard().back()), "attract");

  // A settings file may hold anything: the volume is kept to 0..1.
  music.SetVolume(7.0f);
  EXPECT_FLOAT_EQ(sink.Gain(), MusicStreamer::kMusicGain);
  music.SetVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(sink.Gain(), 0.0f);
}

TEST_F(MusicStreamerTest, WithoutADeviceItDecodesOnlyAShortWayAheadAndCarriesOnWhenOneReturns) {
  sink.SetDevice(false);
  music.Play("game");
  Frames(100);
  EXPECT_TRUE(sink.Heard().empty());
  EXPECT_EQ(music.DecodedFrames(), static_cast<long>(MusicStreamer::kChunksAhead) * MusicStreamer::kChunkFrames);
  sink.SetDevice(true);
  Frames(10);
  ASSERT_FALSE(sink.Heard().empty());
  ExpectSeamless("game");
}

TEST_F(MusicStreamerTest, AnUnreadableFileIsSilenceAndTheNextThemeStillPlays) {
  ::testing::internal::CaptureStderr();
  music.Play("missing");
  Frames(10);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("missing"), std::string::npos);
  EXPECT_TRUE(sink.Heard().empty());
  EXPECT_EQ(opens["missing"], 1) << "one try, not one per frame";
  music.Play("attract");
  Frames(MusicStreamer::kFadeFrames + 10);
  ASSERT_FALSE(sink.Heard().empty());
  ExpectSeamless("attract");
}

TEST(MusicStreamerThread, TheDecoderThreadKeepsTheOutputFed) {
  HeadlessMusicSink sink;
  MusicStreamer music(sink, [](const std::string&) { return std::make_unique<CountingDecoder>(kStreams.at("game")); },
                      MusicStreamer::Decoding::Background);
  music.Play("game");
  // Frames never wait for the decoder; this only waits, boundedly, until it has caught up.
  for (int frame = 0; frame < 500 && sink.Heard().size() < 50000; ++frame) {
    music.Tick();
    sink.PlayBuffers(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(sink.Heard().size(), 50000u);
  for (std::size_t i = 0; i < sink.Heard().size(); ++i) ASSERT_EQ(sink.Heard()[i], static_cast<int>(i % 10000)) << i;
}

}  // namespace
}  // namespace qv
