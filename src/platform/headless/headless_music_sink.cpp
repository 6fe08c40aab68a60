/*
 * Models the music output's buffers. Queue copies each piece into queued_, up to the free count
 * that FreeBuffers reports. PlayBuffers moves the oldest pieces into heard_ while playing.
 */
#include "platform/headless/headless_music_sink.h"

namespace qv {

int HeadlessMusicSink::FreeBuffers() {
  if (!device_) return 0;
  // Counts from queued_, so Queue itself does not refuse beyond buffers_.
  return buffers_ - static_cast<int>(queued_.size());
}

void HeadlessMusicSink::Queue(const std::int16_t* pcm, int frames, int channels, int sampleRate) {
  if (!device_ || frames <= 0 || channels <= 0) return;
  // Copies frames × channels interleaved samples; the pointer is not kept.
  queued_.emplace_back(pcm, pcm + static_cast<std::ptrdiff_t>(frames) * channels);
  rate_ = sampleRate;
}

void HeadlessMusicSink::Play() { playing_ = !queued_.empty(); }

void HeadlessMusicSink::Halt() {
  queued_.clear();
  playing_ = false;
  ++halts_;
}

int HeadlessMusicSink::PlayBuffers(int count) {
  int played = 0;
  while (played < count && playing_ && !queued_.empty()) {
    heard_.insert(heard_.end(), queued_.front().begin(), queued_.front().end());
    queued_.pop_front();
    ++played;
  }
  // Play must be called again after this before PlayBuffers hears anything.
  if (queued_.empty()) playing_ = false;  // ran dry: an underrun until more is queued
  return played;
}

std::vector<std::int16_t> HeadlessMusicSink::QueuedHeads() const {
  std::vector<std::int16_t> heads;
  for (const auto& buffer : queued_) heads.push_back(buffer.empty() ? 0 : buffer.front());
  return heads;
}

}  // namespace qv
