// The audio device as the game sees it: samples loaded from WAV files and channels that play them.
// Two implementations exist: OpenAL (the game) and a recording sink (tests). A missing sound card is an
// ordinary case: the OpenAL one then behaves like a sink that never returns a channel.
// Music is apart from the channels: one theme at a time, streamed from its file onto an output of its
// own, so it never takes a channel from the effects.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// A loaded sample. 0 is "no sample" (a file that failed to load): playing it gives no channel.
using SampleId = std::uint32_t;
// A playing (or paused) channel. 0 is "no channel". Once its sound has ended, been stopped or been cut
// short for a newer one, the id is dead: every call on it does nothing, it never reaches a later sound.
using ChannelId = std::uint32_t;

class Audio {
 public:
  virtual ~Audio() = default;

  virtual SampleId LoadSample(const std::string& path, bool loop) = 0;
  // Starts the sample on a fresh channel in the paused state; 0 when nothing can play.
  virtual ChannelId StartPaused(SampleId sample) = 0;
  virtual void SetRate(ChannelId channel, float rate) = 0;      // 1.0 = recorded pitch
  virtual void SetPan(ChannelId channel, float pan) = 0;        // -1 full left .. +1 full right
  virtual void SetVolume(ChannelId channel, float volume) = 0;  // 0..1
  virtual void Resume(ChannelId channel) = 0;
  virtual void Stop(ChannelId channel) = 0;
  // True while the channel is audibly running (resumed, not yet ended or stopped).
  virtual bool IsPlaying(ChannelId channel) const = 0;
  // Streams the theme in the file, looping; a theme already playing carries on untouched, and a
  // different one fades the old one out first. A file that cannot be read plays nothing.
  virtual void PlayMusic(const std::string& path) = 0;
  // Fades the music out.
  virtual void StopMusic() = 0;
  // 0..1, heard at once; at 0 nothing is decoded.
  virtual void SetMusicVolume(float volume) = 0;
  // Called once per frame: lets the device recycle finished channels, reset per-frame limits and
  // notice a lost or returning output device, and keeps the music fed.
  virtual void Tick() = 0;
};

}  // namespace qv
