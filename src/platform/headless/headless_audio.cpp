/*
 * Stands in for the sound device in tests, without mixing anything. Every call adds an AudioEvent
 * to log_. ChannelPool decides which voice a start gets, which channel it steals and when a
 * channel stops being live, while voices_ keeps each voice's state under the pool's voice number.
 * The setters log the value asked for first and then store the SafeRate, SafePan or SafeVolume
 * result, but only while the channel is live. Tick opens a new frame for the pool's per-frame copy
 * rule.
 */
#include "platform/headless/headless_audio.h"

namespace qv {

HeadlessAudio::HeadlessAudio(int voices, int copiesPerFrame)
    : pool_(voices, copiesPerFrame) {
  // Sized to the pool's capacity, so every voice number that VoiceOf hands out indexes voices_
  // directly.
  voices_.resize(static_cast<std::size_t>(pool_.Capacity()));
}

SampleId HeadlessAudio::LoadSample(const std::string& path, bool loop) {
  SampleId id = 0;
  // An empty path, or one given to FailLoadsOf, still logs a Load but returns id 0.
  if (!path.empty() && failingPaths_.count(path) == 0) {
    samples_.push_back(Sample{path, loop});
    // The id is the new size, so the first load is 1 and id n maps to samples_[n - 1].
    id = static_cast<SampleId>(samples_.size());
  }
  AudioEvent event;
  event.op = AudioOp::Load;
  event.sample = id;
  event.path = path;
  event.loop = loop;
  log_.push_back(event);
  return id;
}

ChannelId HeadlessAudio::StartPaused(SampleId sample) {
  ChannelGrant grant;
  // Id 0 or an id past the last load never reaches the pool, and the Start is logged with whatever
  // channel the default grant holds.
  if (sample != 0 && sample <= samples_.size()) grant = pool_.Acquire(sample, samples_[sample - 1].loop);
  // A busy channel taken over for this start is logged as a Steal before the Start.
  if (grant.stolen != 0) Record(AudioOp::Steal, grant.stolen, 0.0f);
  if (grant.channel != 0) {
    // Overwrites whatever the stolen voice held; the sound stays paused until Resume.
    voices_[static_cast<std::size_t>(grant.voice)] = HeadlessChannel{sample, 1.0f, 0.0f, 1.0f, false};
  }
  AudioEvent event;
  event.op = AudioOp::Start;
  event.sample = sample;
  event.channel = grant.channel;
  log_.push_back(event);
  return grant.channel;
}

void HeadlessAudio::SetRate(ChannelId channel, float rate) {
  Record(AudioOp::Rate, channel, rate);
  // The event is logged even for a dead channel; only live ones change state.
  if (HeadlessChannel* c = LiveChannel(channel)) c->rate = SafeRate(rate);
}

void HeadlessAudio::SetPan(ChannelId channel, float pan) {
  Record(AudioOp::Pan, channel, pan);
  if (HeadlessChannel* c = LiveChannel(channel)) c->pan = SafePan(pan);
}

void HeadlessAudio::SetVolume(ChannelId channel, float volume) {
  Record(AudioOp::Volume, channel, volume);
  if (HeadlessChannel* c = LiveChannel(channel)) c->volume = SafeVolume(volume);
}

void HeadlessAudio::Resume(ChannelId channel) {
  Record(AudioOp::Resume, channel, 0.0f);
  if (HeadlessChannel* c = LiveChannel(channel)) c->resumed = true;
}

void HeadlessAudio::Stop(ChannelId channel) {
  Record(AudioOp::Stop, channel, 0.0f);
  // The voice's state is left in voices_, but Channel returns nullptr once the pool forgets the
  // channel.
  pool_.Release(channel);
}

bool HeadlessAudio::IsPlaying(ChannelId channel) const {
  const HeadlessChannel* c = Channel(channel);
  return c != nullptr && c->resumed;
}

void HeadlessAudio::PlayMusic(const std::string& path) {
  AudioEvent event;
  event.op = AudioOp::PlayMusic;
  event.path = path;
  log_.push_back(event);
}

void HeadlessAudio::StopMusic() { Record(AudioOp::StopMusic, 0, 0.0f); }

void HeadlessAudio::SetMusicVolume(float volume) { Record(AudioOp::MusicVolume, 0, volume); }

void HeadlessAudio::Tick() { pool_.NewFrame(); }

void HeadlessAudio::Finish(ChannelId channel) {
  const SampleId sample = pool_.SampleOf(channel);
  // Looping samples ignore Finish and end only by Stop or by being stolen.
  if (sample != 0 && !samples_[sample - 1].loop) pool_.Release(channel);
}

const HeadlessChannel* HeadlessAudio::Channel(ChannelId channel) const {
  const int voice = pool_.VoiceOf(channel);
  return voice < 0 ? nullptr : &voices_[static_cast<std::size_t>(voice)];
}

const std::string& HeadlessAudio::SamplePath(SampleId sample) const {
  // A static empty string, so the returned reference stays valid for unknown ids.
  static const std::string kNone;
  return sample != 0 && sample <= samples_.size() ? samples_[sample - 1].path : kNone;
}

HeadlessChannel* HeadlessAudio::LiveChannel(ChannelId channel) {
  const int voice = pool_.VoiceOf(channel);
  return voice < 0 ? nullptr : &voices_[static_cast<std::size_t>(voice)];
}

void HeadlessAudio::Record(AudioOp op, ChannelId channel, float value) {
  AudioEvent event;
  event.op = op;
  event.channel = channel;
  event.value = value;
  log_.push_back(event);
}

}  // namespace qv
