// The music output of tests: a fixed number of buffers that "play" only when the test says so, and a
// record of every sample that was played, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/music_streamer.h"

namespace qv {

class HeadlessMusicSink final : public MusicSink {
 public:
  explicit HeadlessMusicSink(int buffers = 4) : buffers_(buffers) {}

  int FreeBuffers() override;
  void Queue(const std::int16_t* pcm, int frames, int channels, int sampleRate) override;
  void Play() override;
  void SetGain(float gain) override { gain_ = gain; }
  void Halt() override;

  // The output finishes its oldest queued buffers (at most count of them); returns how many.
  int PlayBuffers(int count);
  // The output is unplugged (takes nothing) or back.
  void SetDevice(bool present) { device_ = present; }

  const std::vector<std::int16_t>& Heard() const { return heard_; }
  std::size_t QueuedBuffers() const { return queued_.size(); }
  // The first sample of each queued buffer, oldest first.
  std::vector<std::int16_t> QueuedHeads() const;
  bool Playing() const { return playing_; }
  float Gain() const { return gain_; }
  int Halts() const { return halts_; }
  int SampleRate() const { return rate_; }

 private:
  int buffers_;
  bool device_ = true;
  std::deque<std::vector<std::int16_t>> queued_;
  std::vector<std::int16_t> heard_;
  bool playing_ = false;
  float gain_ = 1.0f;
  int halts_ = 0;
  int rate_ = 0;
};

}  // namespace qv
