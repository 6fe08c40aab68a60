#include "platform/music_streamer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/channel_pool.h"

namespace qv {

MusicStreamer::MusicStreamer(MusicSink& sink, Opener open, Decoding decoding)
    : sink_(sink), open_(std::move(open)) {
  if (decoding == Decoding::Background) thread_ = std::thread([this] { DecoderLoop(); });
}

MusicStreamer::~MusicStreamer() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    wanted_.quit = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MusicStreamer::Play(const std::string& path) {
  if (path.empty()) return Stop();
  if (current_.empty()) {
    // Nothing is heard: the theme starts now, fading in.
    current_ = path;
    fade_ = 0.0f;
    Want(current_);
    return;
  }
  if (fadingOut_) {
    if (path == current_) {
      // Stopped or changed, and then asked back before the fade ended: it carries on.
      fadingOut_ = false;
      next_.clear();
    } else {
      next_ = path;
    }
    return;
  }
  if (path == current_) return;
  next_ = path;
  fadingOut_ = true;
}

void MusicStreamer::Stop() {
  if (current_.empty()) return;
  next_.clear();
  fadingOut_ = true;
}

void MusicStreamer::SetVolume(float volume) {
  const float was = volume_;
  volume_ = SafeVolume(volume);
  // Coming back from silence fades in rather than jumping in at full level.
  if (!(was > 0.0f) && volume_ > 0.0f) fade_ = 0.0f;
  SetPaused(!(volume_ > 0.0f));
  ApplyGain();
}

void MusicStreamer::Tick() {
  if (!(volume_ > 0.0f)) {
    // Silent by choice: nothing is queued or decoded. The theme stays chosen, a fade in progress
    // ends at once, and the music comes back when the volume does.
    if (queuedSomething_) sink_.Halt();
    queuedSomething_ = false;
    if (fadingOut_) fade_ = 0.0f;
  }

  if (fadingOut_) {
    fade_ -= 1.0f / kFadeFrames;
    if (fade_ <= 0.0f) {
      sink_.Halt();
      queuedSomething_ = false;
      fadingOut_ = false;
      fade_ = 0.0f;
      current_ = next_;
      next_.clear();
      Want(current_);
    }
  } else if (!current_.empty()) {
    fade_ = std::min(1.0f, fade_ + 1.0f / kFadeFrames);
  }
  ApplyGain();

  if (current_.empty() || !(volume_ > 0.0f)) return;
  int free = sink_.FreeBuffers();
  while (free > 0) {
    Chunk chunk;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // Chunks of a theme asked for before the last change are never heard.
      while (!ready_.empty() && ready_.front().generation != generation_) ready_.pop_front();
      if (ready_.empty()) break;
      chunk = std::move(ready_.front());
      ready_.pop_front();
    }
    wake_.notify_one();
    sink_.Queue(chunk.pcm.data(), chunk.frames, chunk.channels, chunk.rate);
    queuedSomething_ = true;
    --free;
  }
  if (queuedSomething_) sink_.Play();
}

void MusicStreamer::Want(const std::string& path) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    wanted_.path = path;
    wanted_.generation = ++generation_;
    ready_.clear();
  }
  wake_.notify_one();
}

void MusicStreamer::SetPaused(bool paused) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (wanted_.paused == paused) return;
    wanted_.paused = paused;
    if (paused) ready_.clear();
  }
  wake_.notify_one();
}

void MusicStreamer::ApplyGain() {
  const float gain = kMusicGain * volume_ * fade_;
  if (gain == gain_) return;
  gain_ = gain;
  sink_.SetGain(gain);
}

bool MusicStreamer::DecodeAhead() {
  Wanted wanted;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    wanted = wanted_;
    if (wanted.paused || wanted.quit || wanted.path.empty() || ready_.size() >= kChunksAhead) return false;
  }

  if (wanted.generation != decoderGeneration_) {
    decoderGeneration_ = wanted.generation;
    decoder_ = open_ ? open_(wanted.path) : nullptr;
    decoderFailed_ = decoder_ == nullptr;
    if (decoderFailed_) std::fprintf(stderr, "music: cannot read %s; playing without it\n", wanted.path.c_str());
  }
  if (decoderFailed_) return false;

  Chunk chunk;
  chunk.channels = decoder_->Channels();
  chunk.rate = decoder_->SampleRate();
  chunk.generation = wanted.generation;
  chunk.pcm.resize(static_cast<std::size_t>(kChunkFrames * chunk.channels));
  // At the end of the stream the decoder goes back to the start within the same chunk: the loop
  // has no gap. A stream that gives nothing right after a rewind is empty or broken.
  bool rewound = false;
  while (chunk.frames < kChunkFrames) {
    const int got = decoder_->Read(chunk.pcm.data() + chunk.frames * chunk.channels, kChunkFrames - chunk.frames);
    if (got > 0) {
      chunk.frames += got;
      rewound = false;
      continue;
    }
    if (rewound || !decoder_->Rewind()) {
      decoderFailed_ = true;
      std::fprintf(stderr, "music: %s ended unreadably; playing without it\n", wanted.path.c_str());
      break;
    }
    rewound = true;
  }
  if (chunk.frames == 0) return false;
  chunk.pcm.resize(static_cast<std::size_t>(chunk.frames * chunk.channels));

  const std::lock_guard<std::mutex> lock(mutex_);
  decodedFrames_ += chunk.frames;
  // A change of theme or a pause while this chunk was made: it is dropped.
  if (wanted_.generation == chunk.generation && !wanted_.paused) ready_.push_back(std::move(chunk));
  return true;
}

long MusicStreamer::DecodedFrames() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return decodedFrames_;
}

void MusicStreamer::DecoderLoop() {
  for (;;) {
    if (DecodeAhead()) continue;
    std::unique_lock<std::mutex> lock(mutex_);
    if (wanted_.quit) return;
    // Woken when a chunk is taken, a theme is asked for or the volume changes; the timeout only
    // guards against a missed wake-up.
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    if (wanted_.quit) return;
  }
}

}  // namespace qv
