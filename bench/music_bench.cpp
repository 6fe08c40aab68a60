// The music's cost: what a frame pays to keep the music fed (moving decoded chunks into the output),
// and what the decoder thread pays for one chunk of a real theme, off the frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/headless/headless_music_sink.h"
#include "platform/music_decoder.h"
#include "platform/music_streamer.h"

namespace qv {
namespace {

const char* const kTheme = QV_BUILD_DIR "/music/game.ogg";

// A frame's share: the output has played one buffer, the frame hands it the next decoded chunk.
void BM_MusicFrame(benchmark::State& state) {
  HeadlessMusicSink sink;
  MusicStreamer music(sink, OpenVorbisFile, MusicStreamer::Decoding::OnDemand);
  music.Play(kTheme);
  for (auto _ : state) {
    state.PauseTiming();
    sink.PlayBuffers(1);
    while (music.DecodeAhead()) {
    }
    state.ResumeTiming();
    music.Tick();
  }
}
BENCHMARK(BM_MusicFrame)->Unit(benchmark::kMicrosecond);

// The decoder thread's work for one chunk, rewinding at the loop's end as playback does.
void BM_DecodeMusicChunk(benchmark::State& state) {
  const auto decoder = OpenVorbisFile(kTheme);
  if (!decoder) {
    state.SkipWithError("no music file: build the assets first");
    return;
  }
  std::vector<std::int16_t> chunk(MusicStreamer::kChunkFrames);
  for (auto _ : state) {
    int frames = decoder->Read(chunk.data(), MusicStreamer::kChunkFrames);
    if (frames < MusicStreamer::kChunkFrames) {
      decoder->Rewind();
      frames += decoder->Read(chunk.data() + frames, MusicStreamer::kChunkFrames - frames);
    }
    benchmark::DoNotOptimize(frames);
  }
  state.SetItemsProcessed(state.iterations() * MusicStreamer::kChunkFrames);
}
BENCHMARK(BM_DecodeMusicChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
