#include <vorbis/vorbisfile.h>

#include <bit>

#include "platform/music_decoder.h"

namespace qv {
namespace {

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

class VorbisDecoder final : public MusicDecoder {
 public:
  ~VorbisDecoder() override {
    if (open_) ov_clear(&file_);
  }

  bool Open(const std::string& path) {
    if (ov_fopen(path.c_str(), &file_) != 0) return false;
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
      return false;
    }
    channels_ = info->channels;
    rate_ = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    total_ = total < 0 ? -1 : static_cast<long>(total);
    return true;
  }
  int Read(std::int16_t* out, int maxFrames) override {
    int frames = 0;
    while (frames < maxFrames) {
      int section = 0;
      const int wantBytes = (maxFrames - frames) * channels_ * static_cast<int>(sizeof(std::int16_t));
      const long got = ov_read(&file_, reinterpret_cast<char*>(out + frames * channels_), wantBytes,
                               kBigEndian, 2, 1, &section);
      if (got == OV_HOLE) continue;  // a gap in the data: skip it, the stream goes on
      if (got <= 0) break;
      frames += static_cast<int>(got / (channels_ * static_cast<long>(sizeof(std::int16_t))));
    }
    return frames;
  }

  bool Rewind() override { return ov_pcm_seek(&file_, 0) == 0; }
  int Channels() const override { return channels_; }
  int SampleRate() const override { return rate_; }
  long TotalFrames() const override { return total_; }

 private:
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 1;
  int rate_ = 0;
  long total_ = -1;
};

}  // namespace

std::unique_ptr<MusicDecoder> OpenVorbisFile(const std::string& path) {
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->Open(path)) return nullptr;
  return decoder;
}

}  // namespace qv
