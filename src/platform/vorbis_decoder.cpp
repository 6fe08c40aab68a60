#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/music_decoder.h"

namespace qv {
namespace {

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr int kSeamBlend = 1024;  // frames, about 46 ms at 22050 Hz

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
    if (total <= 0) return false;
    loopStart_ = 0;
    loopEnd_ = total;
    ReadLoopComments(total);
    ReadSeamBlend();
    return Rewind();
  }
  int Read(std::int16_t* out, int maxFrames) override {
    int frames = 0;
    while (frames < maxFrames && position_ < loopEnd_) {
      int section = 0;
      const ogg_int64_t wanted = std::min<ogg_int64_t>(maxFrames - frames, loopEnd_ - position_);
      const int wantBytes = static_cast<int>(wanted) * channels_ * static_cast<int>(sizeof(std::int16_t));
      const long got = ov_read(&file_, reinterpret_cast<char*>(out + frames * channels_), wantBytes,
                               kBigEndian, 2, 1, &section);
      if (got == OV_HOLE) continue;  // a gap in the data: skip it, the stream goes on
      if (got <= 0) break;
      const int gotFrames = static_cast<int>(got / (channels_ * static_cast<long>(sizeof(std::int16_t))));
      BlendIntoSeam(out + frames * channels_, gotFrames);
      frames += gotFrames;
      position_ += gotFrames;
    }
    return frames;
  }

  bool Rewind() override {
    if (ov_pcm_seek(&file_, loopStart_) != 0) return false;
    position_ = loopStart_;
    return true;
  }
  int Channels() const override { return channels_; }
  int SampleRate() const override { return rate_; }
  long TotalFrames() const override { return static_cast<long>(loopEnd_ - loopStart_); }

 private:
  // The end of a marked loop and the frames just before its start are the same music, coded twice;
  // each copy carries its own small coding error, so played end-to-start they would not quite meet.
  // Over the loop's last kSeamBlend frames the copy from before the start is faded in, so the last
  // frame played is the one that, in the file, runs straight into the first.
  void ReadSeamBlend() {
    if (loopStart_ < kSeamBlend || loopEnd_ - loopStart_ < 2 * kSeamBlend) return;
    if (ov_pcm_seek(&file_, loopStart_ - kSeamBlend) != 0) return;
    std::vector<std::int16_t> seam(static_cast<std::size_t>(kSeamBlend * channels_));
    int frames = 0;
    while (frames < kSeamBlend) {
      int section = 0;
      const long got = ov_read(&file_, reinterpret_cast<char*>(seam.data() + frames * channels_),
                               (kSeamBlend - frames) * channels_ * static_cast<int>(sizeof(std::int16_t)), kBigEndian, 2,
                               1, &section);
      if (got == OV_HOLE) continue;
      if (got <= 0) return;
      frames += static_cast<int>(got / (channels_ * static_cast<long>(sizeof(std::int16_t))));
    }
    seam_ = std::move(seam);
  }

  void BlendIntoSeam(std::int16_t* pcm, int frames) {
    if (seam_.empty()) return;
    const ogg_int64_t blendFrom = loopEnd_ - kSeamBlend;
    for (int i = 0; i < frames; ++i) {
      const ogg_int64_t at = position_ + i - blendFrom;
      if (at < 0) continue;
      const float weight = static_cast<float>(at + 1) / kSeamBlend;
      for (int c = 0; c < channels_; ++c) {
        std::int16_t& sample = pcm[i * channels_ + c];
        const float other = seam_[static_cast<std::size_t>(at * channels_ + c)];
        sample = static_cast<std::int16_t>(std::lround(sample + weight * (other - sample)));
      }
    }
  }

  // A loop marked in the comments is taken only when it lies wholly inside the stream.
  void ReadLoopComments(ogg_int64_t total) {
    const vorbis_comment* comments = ov_comment(&file_, -1);
    if (comments == nullptr) return;
    long long start = -1, length = -1;
    for (int i = 0; i < comments->comments; ++i) {
      const std::string entry(comments->user_comments[i], static_cast<std::size_t>(comments->comment_lengths[i]));
      const std::size_t equals = entry.find('=');
      if (equals == std::string::npos) continue;
      std::string key = entry.substr(0, equals);
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      long long value = -1;
      const std::string text = entry.substr(equals + 1);
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size()) continue;
      if (key == "LOOPSTART") start = value;
      if (key == "LOOPLENGTH") length = value;
    }
    if (start >= 0 && length > 0 && start < total && length <= total - start) {
      loopStart_ = start;
      loopEnd_ = start + length;
    }
  }

  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 1;
  int rate_ = 0;
  ogg_int64_t loopStart_ = 0, loopEnd_ = 0, position_ = 0;
  std::vector<std::int16_t> seam_;  // the kSeamBlend frames before the loop's start, when marked
};

}  // namespace

std::unique_ptr<MusicDecoder> OpenVorbisFile(const std::string& path) {
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->Open(path)) return nullptr;
  return decoder;
}

}  // namespace qv
