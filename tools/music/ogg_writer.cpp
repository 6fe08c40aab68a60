/*
 * Encodes mono samples to Ogg Vorbis with libvorbis and libogg. WriteLoopingOggVorbis builds a
 * padded copy of the loop, hands it to Encode writing into a temporary file, and renames that over
 * the target. Encode first writes the three header packets onto their own pages. It then feeds
 * audio in blocks, signals end of stream, drains the last packets and flushes the final page. The
 * first failed page write stops all further writes and makes the result false.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace qv::music {
namespace {

constexpr int kSerialNumber = 0x5156;  // "QV": fixed so every build writes the same file
// Samples handed to the encoder per call; the last call may carry fewer.
constexpr int kBlock = 1024;

bool WritePage(std::FILE* out, const ogg_page& page) {
  return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
             static_cast<std::size_t>(page.header_len) &&
         std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) == static_cast<std::size_t>(page.body_len);
}

bool Encode(std::FILE* out, const std::vector<double>& samples, long loopStart, long loopLength, int sampleRate,
            float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Asks for one channel. On a nonzero return nothing besides info has been set up, so only info
  // is cleared.
  if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Quorvax");
  // LOOPSTART is the margin length, where the first full copy of the loop begins in the padded
  // stream. LOOPLENGTH is the unpadded loop size.
  vorbis_comment_add_tag(&comment, "LOOPSTART", std::to_string(loopStart).c_str());
  vorbis_comment_add_tag(&comment, "LOOPLENGTH", std::to_string(loopLength).c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerialNumber);

  bool ok = true;
  ogg_packet header, headerComment, headerCode;
  // The header packets must come before any audio. Flushing forces them out before audio pages
  // begin.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(out, page);

  // Feeds the samples a block at a time, then the end of the stream, writing pages as they fill.
  auto drain = [&] {
    // Each analysed block can yield zero or more packets. A page is written only when libogg
    // reports one full, so output lags input.
    while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (ok && vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ok && ogg_stream_pageout(&stream, &page) != 0) ok = WritePage(out, page);
      }
    }
  };
  for (std::size_t next = 0; ok && next < samples.size(); next += kBlock) {
    const std::size_t count = std::min<std::size_t>(kBlock, samples.size() - next);
    // Requests kBlock floats even for a short final chunk; only count are reported as written.
    float** buffer = vorbis_analysis_buffer(&dsp, kBlock);
    for (std::size_t i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(samples[next + i]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    drain();
  }
  // Writing zero samples marks end of stream. The drain then emits the last packets, and the flush
  // pushes out the partial final page.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ok && ogg_stream_flush(&stream, &page) != 0) ok = WritePage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return ok;
}

}  // namespace

bool WriteLoopingOggVorbis(const std::string& path, const std::vector<double>& loop, int sampleRate, float quality) {
  // A short loop clamps the margin to its own size. A 1000-sample loop gets one whole copy on each
  // side: 3000 samples, LOOPSTART 1000. An empty loop gives an empty stream.
  const std::size_t margin = std::min<std::size_t>(kLoopMargin, loop.size());
  std::vector<double> samples(loop.end() - static_cast<long>(margin), loop.end());
  samples.insert(samples.end(), loop.begin(), loop.end());
  samples.insert(samples.end(), loop.begin(), loop.begin() + static_cast<long>(margin));
  const std::string temporary = path + ".tmp";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (out == nullptr) return false;
  const bool encoded = Encode(out, samples, static_cast<long>(margin), static_cast<long>(loop.size()), sampleRate, quality);
  // The close is checked too, because buffered data can fail to reach the file only at close.
  const bool closed = std::fclose(out) == 0;
  std::error_code error;
  // Renaming only after encoding and closing succeed leaves any existing file at path untouched on
  // failure.
  if (encoded && closed) std::filesystem::rename(temporary, path, error);
  if (!encoded || !closed || error) {
    // Reuses the error code; a failed removal is ignored since the result is already false.
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace qv::music
