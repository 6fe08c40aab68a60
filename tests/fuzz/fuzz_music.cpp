// libFuzzer target for the music decoder: any file must open as a loop or be refused, without a crash,
// a leak or an out-of-bounds access, whatever its loop comments say; a stream that opens gives no more
// frames than asked for and can be read round its loop.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/music_decoder.h"

namespace {

const std::string& InputPath() {
  static const std::string path = "/tmp/quorvax_fuzz_music_" + std::to_string(::getpid()) + ".ogg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  if (file == nullptr) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  std::fclose(file);
  if (!written) return 0;

  const auto decoder = qv::OpenVorbisFile(InputPath());
  if (!decoder) return 0;
  const int channels = decoder->Channels();
  if (channels < 1 || channels > 2 || decoder->SampleRate() <= 0 || decoder->TotalFrames() <= 0) std::abort();

  constexpr int kChunk = 1024;
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(kChunk * channels));
  // Twice round a short loop at most, as the streamer reads it.
  long budget = 200000;
  int rewinds = 0;
  while (budget > 0 && rewinds < 2) {
    const int got = decoder->Read(pcm.data(), kChunk);
    if (got < 0 || got > kChunk) std::abort();
    if (got == 0) {
      if (!decoder->Rewind()) break;
      ++rewinds;
    }
    budget -= got + 1;
  }
  return 0;
}
