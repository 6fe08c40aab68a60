// Reads a music file as a stream of 16-bit PCM, a piece at a time, so a theme never has to sit whole
// in memory. The Ogg Vorbis reader is the one the game uses; tests may stand in their own.
// A stream is one loop: from its first frame to its last, and Rewind goes back to the first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qv {

class MusicDecoder {
 public:
  virtual ~MusicDecoder() = default;
  // Fills up to maxFrames frames (interleaved when Channels() > 1); returns the frames written,
  // 0 at the end of the stream or on a read error.
  virtual int Read(std::int16_t* out, int maxFrames) = 0;
  // Back to the first sample; false when the stream cannot go back.
  virtual bool Rewind() = 0;
  virtual int Channels() const = 0;
  virtual int SampleRate() const = 0;
  // Frames in the loop, or -1 when unknown.
  virtual long TotalFrames() const = 0;
};

// Opens an Ogg Vorbis file; nullptr when it is missing or is not one. When the file's comments mark
// a loop (LOOPSTART and LOOPLENGTH, in frames) inside it, the stream is that loop; otherwise the
// whole file.
std::unique_ptr<MusicDecoder> OpenVorbisFile(const std::string& path);

}  // namespace qv
