// Music streamed onto an output of its own, a piece at a time.
//
// The game thread calls Play, Stop and SetVolume at the music hooks, and Tick once a frame. Decoding
// happens ahead of need on a decoder thread (or, in tests, when the test calls DecodeAhead): it opens
// the theme's file, decodes it in chunks and loops it without a gap by rewinding the stream inside a
// chunk. Finished chunks wait in a short queue; Tick only moves ready chunks into the output's free
// buffers, so a frame never waits for a file or for the decoder. The queue's lock is held only to
// push or pop a chunk, never while decoding or opening a file.
//
// A new theme fades the old one out (kFadeFrames), drops what was queued of it, and fades the new
// one in from its first sample; asking for the theme already playing changes nothing. Stop fades out
// and goes quiet. A volume of 0 silences at once and stops all decoding until the volume comes back.
// Without an output device the sink takes no buffers: the decoder fills its queue and rests, and
// the music carries on when a device appears.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/music_decoder.h"

namespace qv {

// Where streamed music goes: a queue of buffers on an output voice of its own.
class MusicSink {
 public:
  virtual ~MusicSink() = default;
  // Takes back the buffers the output has played; returns how many can be queued now (0 without a
  // device).
  virtual int FreeBuffers() = 0;
  virtual void Queue(const std::int16_t* pcm, int frames, int channels, int sampleRate) = 0;
  // Starts the output if it has queued sound and is not playing (at a start or after an underrun).
  virtual void Play() = 0;
  virtual void SetGain(float gain) = 0;
  // Stops at once and drops everything queued.
  virtual void Halt() = 0;
};

class MusicStreamer {
 public:
  enum class Decoding { Background, OnDemand };
  using Opener = std::function<std::unique_ptr<MusicDecoder>(const std::string& path)>;

  static constexpr int kChunkFrames = 4096;  // about 0.19 s at 22050 Hz
  static constexpr std::size_t kChunksAhead = 8;
  static constexpr int kFadeFrames = 25;  // half a second at 50 frames a second
  // The music plays 3 dB under an effect at the same volume setting; its file peaks at -3 dBFS and
  // most effects at -1 to -6 dBFS, so at equal settings the effects stand clear above it.
  static constexpr float kMusicGain = 0.7f;

  MusicStreamer(MusicSink& sink, Opener open, Decoding decoding);
  ~MusicStreamer();
  MusicStreamer(const MusicStreamer&) = delete;
  MusicStreamer& operator=(const MusicStreamer&) = delete;

  void Play(const std::string& path);
  void Stop();
  void SetVolume(float volume);
  void Tick();

  // The decoder's work, one chunk of it: what the decoder thread runs, and what tests call in
  // OnDemand mode. False when there was nothing to do (queue full, paused, no theme, unreadable file).
  bool DecodeAhead();

  // The theme heard or fading in, empty when none; the theme waiting for the fade-out to end.
  const std::string& Current() const { return current_; }
  const std::string& Next() const { return next_; }
  bool FadingOut() const { return fadingOut_; }
  // The gain last given to the sink: kMusicGain x volume x fade.
  float Gain() const { return gain_; }
  // Frames decoded so far, over all themes.
  long DecodedFrames() const;

 private:
  struct Chunk {
    std::vector<std::int16_t> pcm;
    int frames = 0;
    int channels = 1;
    int rate = 0;
    std::uint64_t generation = 0;
  };

  // Shared with the decoder thread, under mutex_.
  struct Wanted {
    std::string path;  // empty: decode nothing
    std::uint64_t generation = 0;
    bool paused = false;
    bool quit = false;
  };

  // Asks the decoder for a theme from its first sample (empty: nothing), dropping all queued chunks.
  void Want(const std::string& path);
  void SetPaused(bool paused);
  void ApplyGain();
  void DecoderLoop();

  MusicSink& sink_;
  Opener open_;

  // Game thread only.
  std::string current_, next_;
  bool fadingOut_ = false;
  float fade_ = 0.0f;
  float volume_ = 1.0f;
  float gain_ = -1.0f;
  std::uint64_t generation_ = 0;
  bool queuedSomething_ = false;

  // Decoder side only (the decoder thread, or the test calling DecodeAhead).
  std::unique_ptr<MusicDecoder> decoder_;
  std::uint64_t decoderGeneration_ = 0;
  bool decoderFailed_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Wanted wanted_;
  std::deque<Chunk> ready_;
  long decodedFrames_ = 0;
  std::thread thread_;
};

}  // namespace qv
