/*
 * Plays the game's effects and music through OpenAL. WAV files are decoded once to mono 16-bit and
 * kept in memory, uploaded as buffers to whichever device is open, and started on sources handed
 * out by a ChannelPool whose voice numbers index the source list. State holds everything bound to
 * the device: Open builds it and Close tears it down, while the decoded samples outlive both so a
 * reopened device receives them again. Tick runs once a frame: it advances the music, frees voices
 * whose sources stopped, notices a disconnect, and while no device is open polls a background
 * attempt to open one.
 */
#include "platform/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "platform/channel_pool.h"
#include "platform/music_streamer.h"

namespace qv {
namespace {

// Anything bigger is not one of the game's effects; refusing it keeps a broken or hostile file from
// taking all memory.
constexpr std::uint32_t kMaxWavBytes = 64u << 20;

// One loaded effect. Its pcm, frequency and loop stay through device changes, while buffer is made
// by Upload for each device and zeroed by Close.
struct DecodedSample {
  std::vector<std::int16_t> pcm;  // mono
  int frequency = 0;
  bool loop = false;
  ALuint buffer = 0;  // 0 while no device holds it
};

// SDL_BuildAudioCVT returns 0 when the data is already mono signed 16-bit in native order, and the
// loaded bytes are then used as they are. Otherwise the work buffer is length × len_mult bytes,
// because the conversion runs in place and may grow the data. Example: 1000 bytes of stereo 8-bit
// are 500 frames, which become 500 mono 16-bit samples, so len_cvt is 1000. The sample rate is
// kept.
bool DecodeWav(const std::string& path, DecodedSample& out) {
  SDL_AudioSpec format{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &format, &data, &length) == nullptr) return false;
  struct WavFree {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
  };
  // SDL's copy of the file is freed on every return path below.
  const std::unique_ptr<Uint8, WavFree> owned(data);
  // Empty data, more than kMaxWavBytes, zero channels and rates outside 1000..384000 Hz are all
  // rejected before any buffer size is worked out from them.
  if (length == 0 || length > kMaxWavBytes || format.channels == 0 || format.freq < 1000 || format.freq > 384000) {
    return false;
  }

  SDL_AudioCVT cvt{};
  const int needed = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, format.freq);
  if (needed < 0) return false;
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(needed > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), data, length);
  std::size_t bytes = length;
  if (needed > 0) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    bytes = static_cast<std::size_t>(cvt.len_cvt);
  }
  // Fewer than two bytes hold no whole sample. An odd trailing byte is dropped by the division.
  if (bytes < sizeof(std::int16_t)) return false;
  out.pcm.resize(bytes / sizeof(std::int16_t));
  std::memcpy(out.pcm.data(), work.data(), out.pcm.size() * sizeof(std::int16_t));
  out.frequency = format.freq;
  return true;
}

// Example: pan 0.6 gives x = 0.6 and z = -0.8, a point at distance 1. Open sets the distance model
// to none, so only the direction changes what is heard.
void PlaceSource(ALuint source, float pan) {
  // On the unit half circle in front of the listener: pan -1 is hard left, +1 hard right.
  const float x = SafePan(pan);
  alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

constexpr int kMusicBuffers = 4;

// The music's own source and its ring of buffers, made with each device and gone with it.
struct MusicVoice {
  ALuint source = 0;
  std::vector<ALuint> buffers;
  std::vector<ALuint> free;  // not queued on the source

  // Each alGetError before a call clears stale errors, so the check after it reports only what
  // went wrong since. If the buffers cannot be made, the source is deleted too, which leaves the
  // voice empty (source 0), as after Destroy.
  bool Create() {
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      source = 0;
      return false;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    buffers.assign(kMusicBuffers, 0);
    alGenBuffers(kMusicBuffers, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteSources(1, &source);
      source = 0;
      buffers.clear();
      return false;
    }
    free = buffers;
    return true;
  }

  // Stopping the source and setting AL_BUFFER to 0 unqueues every buffer, and OpenAL will not
  // delete a buffer still queued on a source. On an empty voice the calls into OpenAL are skipped.
  void Destroy() {
    if (source != 0) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
      alDeleteSources(1, &source);
    }
    if (!buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    source = 0;
    buffers.clear();
    free.clear();
  }
};

class OpenAlMusicSink final : public MusicSink {
 public:
  explicit OpenAlMusicSink(MusicVoice& voice) : voice_(voice) {}

  // Unqueues the buffers the source has finished with and puts them back on the free list. The
  // count returned is how many buffers Queue can fill right now, and it is 0 while there is no
  // source.
  int FreeBuffers() override {
    if (voice_.source == 0) return 0;
    ALint processed = 0;
    alGetSourcei(voice_.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(voice_.source, 1, &buffer);
      voice_.free.push_back(buffer);
    }
    return static_cast<int>(voice_.free.size());
  }

  // Fills the last free buffer and queues it. If the upload fails, the buffer stays on the free
  // list for the next call. Example: 1024 stereo frames are 1024 × 2 × 2 = 4096 bytes. Any channel
  // count other than 2 is sent as mono.
  void Queue(const std::int16_t* pcm, int frames, int channels, int sampleRate) override {
    if (voice_.source == 0 || voice_.free.empty() || frames <= 0) return;
    const ALuint buffer = voice_.free.back();
    alGetError();
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm,
                 static_cast<ALsizei>(frames * channels * static_cast<int>(sizeof(std::int16_t))), sampleRate);
    if (alGetError() != AL_NO_ERROR) return;
    alSourceQueueBuffers(voice_.source, 1, &buffer);
    voice_.free.pop_back();
  }

  // Starts the source only when it has something queued and is not already playing. This also
  // restarts a source that ran dry, stopped, and has since been given new buffers.
  void Play() override {
    if (voice_.source == 0) return;
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(voice_.source, AL_SOURCE_STATE, &state);
    alGetSourcei(voice_.source, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING && queued > 0) alSourcePlay(voice_.source);
  }

  // The gain is stored so that Reapply can put it on the source of a device opened later.
  void SetGain(float gain) override {
    gain_ = gain;
    if (voice_.source != 0) alSourcef(voice_.source, AL_GAIN, gain);
  }

  // After the unqueue every buffer is free again, so the next Queue fills the ring from the start.
  void Halt() override {
    if (voice_.source == 0) return;
    alSourceStop(voice_.source);
    alSourcei(voice_.source, AL_BUFFER, 0);  // unqueues everything
    voice_.free = voice_.buffers;
  }

  // A new device's source starts at the level the music is at.
  void Reapply() {
    if (voice_.source != 0) alSourcef(voice_.source, AL_GAIN, gain_);
  }

 private:
  MusicVoice& voice_;
  float gain_ = 0.0f;
};

}  // namespace

struct OpenAlAudio::State {
  std::string deviceName;
  DeviceGate gate;
  std::future<ALCdevice*> probe;  // a look for a device under way
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool spatialize = false;
  bool disconnectKnown = false;
  std::vector<ALuint> sources;
  std::vector<DecodedSample> samples;  // SampleId n is samples[n - 1]
  // Starts with no voices. Open resets it to the number of sources actually made.
  ChannelPool pool{0};
  bool lost = false;  // there was a device, and it went away
  // Frames left before the next attempt to open a device. It counts down only in LookForDevice,
  // and LookForDevice runs only while no device is open.
  int ticksToReopen = 0;
  int reopenAttempts = 0;
  MusicVoice musicVoice;
  // Declared after musicVoice, so the voice it refers to is constructed first.
  OpenAlMusicSink musicSink{musicVoice};
  std::unique_ptr<MusicStreamer> music;  // made after the first Open, ended before the last Close

  ALCdevice* OpenDevice() const;
  bool Open(ALCdevice* opened);
  void LookForDevice();
  void Close();
  void Upload(DecodedSample& sample);
  // The source of a live channel, or nullptr.
  const ALuint* SourceOf(ChannelId channel) const {
    const int voice = pool.VoiceOf(channel);
    // After Close the pool is emptied and device is null, so any channel id then yields no source.
    return voice < 0 || device == nullptr ? nullptr : &sources[static_cast<std::size_t>(voice)];
  }
};

// Runs on the helper thread during a look, and it reads only deviceName and gate. An empty name
// asks OpenAL for the default device.
ALCdevice* OpenAlAudio::State::OpenDevice() const {
  if (gate && !gate()) return nullptr;
  return alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
}

// Makes `opened` (or nothing, when it is null) the output: a context, the voices, the samples.
bool OpenAlAudio::State::Open(ALCdevice* opened) {
  // device is set before the null check, so a failed open leaves it null. If the context cannot be
  // made current, Close releases the device and clears both pointers.
  device = opened;
  if (device == nullptr) return false;

  std::vector<ALCint> attributes;
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
  }
  // The attribute list ends with 0, and it holds only that terminator when the limiter extension
  // is absent.
  attributes.push_back(0);
  context = alcCreateContext(device, attributes.data());
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    Close();
    return false;
  }
  disconnectKnown = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
  spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;

  // Positions only pan: no fall-off with distance, sources placed relative to the listener.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, kMasterGain);

  sources.clear();
  // Makes up to kVoices sources and stops at the first refusal. The pool is sized to however many
  // exist, so a short count means fewer effects can play at once, not a failed Open.
  while (static_cast<int>(sources.size()) < kVoices) {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (spatialize) alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
    PlaceSource(source, 0.0f);
    sources.push_back(source);
  }
  pool.Reset(static_cast<int>(sources.size()));
  // This includes samples loaded while no device was open, which have had no buffer until now.
  for (DecodedSample& sample : samples) Upload(sample);
  // The music's source is made after the effects' voices and is never one of them.
  if (musicVoice.Create()) musicSink.Reapply();
  return true;
}

// The context is made current again first, because the AL deletions below act on the current
// context.
void OpenAlAudio::State::Close() {
  if (context != nullptr) {
    alcMakeContextCurrent(context);
    for (const ALuint source : sources) alSourceStop(source);
    musicVoice.Destroy();
    if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    for (DecodedSample& sample : samples) {
      if (sample.buffer != 0) alDeleteBuffers(1, &sample.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  // Runs even when there was no context, so StartPaused finds no buffer until Upload runs for the
  // next device.
  for (DecodedSample& sample : samples) sample.buffer = 0;
  sources.clear();
  pool.Reset(0);
  if (device != nullptr) alcCloseDevice(device);
  device = nullptr;
  context = nullptr;
}

// Leaves buffer at 0 when there is no device, nothing to upload, or OpenAL refuses. The sample
// then cannot start until the next Open uploads it again.
void OpenAlAudio::State::Upload(DecodedSample& sample) {
  sample.buffer = 0;
  if (device == nullptr || sample.pcm.empty()) return;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return;
  alBufferData(buffer, AL_FORMAT_MONO16, sample.pcm.data(),
               static_cast<ALsizei>(sample.pcm.size() * sizeof(std::int16_t)), sample.frequency);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return;
  }
  sample.buffer = buffer;
}

// Every kReopenTicks frames without a device a helper thread tries to open one; the frame that finds
// the attempt finished takes the device over. Frames never wait for the attempt.
void OpenAlAudio::State::LookForDevice() {
  if (probe.valid()) {
    // wait_for(0) only checks whether the attempt is done. get() then makes the future invalid, so
    // the branch below can launch the next attempt.
    if (probe.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (Open(probe.get())) {
      std::fprintf(stderr, lost ? "sound: audio output is back\n" : "sound: an audio output device was found\n");
      lost = false;
    }
    return;
  }
  // The countdown pauses while an attempt runs. With kReopenTicks at 150, the next attempt starts
  // on the 150th frame after the last result was taken.
  if (--ticksToReopen > 0) return;
  ++reopenAttempts;
  ticksToReopen = kReopenTicks;
  // The task captures this, which is why the destructor waits on probe before State is destroyed.
  probe = std::async(std::launch::async, [this] { return OpenDevice(); });
}

// The first open runs on the calling thread. gate is stored before it, so even that attempt can be
// refused. The streamer is made whether a device opened or not, and its sink offers no free
// buffers until one does.
OpenAlAudio::OpenAlAudio(const std::string& deviceName, DeviceGate gate) : state_(std::make_unique<State>()) {
  state_->deviceName = deviceName;
  state_->gate = std::move(gate);
  state_->ticksToReopen = kReopenTicks;
  if (!state_->Open(state_->OpenDevice())) {
    std::fprintf(stderr, "sound: no audio output device could be opened; the game runs without sound\n");
  }
  state_->music = std::make_unique<MusicStreamer>(state_->musicSink, OpenVorbisFile, MusicStreamer::Decoding::Background);
}

OpenAlAudio::~OpenAlAudio() {
  state_->music.reset();  // its decoder thread ends before the device goes
  // A look still under way is waited for, and what it found is closed unused.
  if (state_->probe.valid()) {
    // get() blocks until the helper thread has returned, so OpenDevice is done with State before
    // it goes.
    if (ALCdevice* late = state_->probe.get()) alcCloseDevice(late);
  }
  state_->Close();
}

// The id is the sample's 1-based position. samples is only appended to, so an id keeps pointing at
// its sample, and 0 stays free to mean failure. The sample is uploaded before it is moved, and the
// move carries its buffer along.
SampleId OpenAlAudio::LoadSample(const std::string& path, bool loop) {
  DecodedSample sample;
  if (!DecodeWav(path, sample)) return 0;
  sample.loop = loop;
  state_->Upload(sample);
  state_->samples.push_back(std::move(sample));
  return static_cast<SampleId>(state_->samples.size());
}

ChannelId OpenAlAudio::StartPaused(SampleId sample) {
  State& s = *state_;
  // Ids that LoadSample never returned are rejected. A sample whose upload failed has buffer 0 and
  // cannot start.
  if (s.device == nullptr || sample == 0 || sample > s.samples.size()) return 0;
  const DecodedSample& decoded = s.samples[sample - 1];
  if (decoded.buffer == 0) return 0;
  const ChannelGrant grant = s.pool.Acquire(sample, decoded.loop);
  if (grant.channel == 0) return 0;

  // A stolen voice is simply restarted with the new sound.
  const ALuint source = s.sources[static_cast<std::size_t>(grant.voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(decoded.buffer));
  alSourcei(source, AL_LOOPING, decoded.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_PITCH, 1.0f);
  alSourcef(source, AL_GAIN, 1.0f);
  PlaceSource(source, 0.0f);
  // Rewinding leaves the source in AL_INITIAL, the state Resume needs in order to start it. The
  // channel stays silent until Resume is called.
  alSourceRewind(source);
  return grant.channel;
}

// Like SetPan and SetVolume, this ignores channels the pool no longer holds and every call made
// while no device is open, because SourceOf returns null then.
void OpenAlAudio::SetRate(ChannelId channel, float rate) {
  if (const ALuint* source = state_->SourceOf(channel)) alSourcef(*source, AL_PITCH, SafeRate(rate));
}

void OpenAlAudio::SetPan(ChannelId channel, float pan) {
  if (const ALuint* source = state_->SourceOf(channel)) PlaceSource(*source, pan);
}

void OpenAlAudio::SetVolume(ChannelId channel, float volume) {
  if (const ALuint* source = state_->SourceOf(channel)) alSourcef(*source, AL_GAIN, SafeVolume(volume));
}

void OpenAlAudio::Resume(ChannelId channel) {
  const ALuint* source = state_->SourceOf(channel);
  if (source == nullptr) return;
  // Playing a stopped source would start it over, and a playing one would restart: only a source
  // that was never started or was paused may go.
  ALint sourceState = AL_STOPPED;
  alGetSourcei(*source, AL_SOURCE_STATE, &sourceState);
  // Example: a sound that finished and is now AL_STOPPED stays silent, rather than playing again
  // from the top.
  if (sourceState == AL_INITIAL || sourceState == AL_PAUSED) alSourcePlay(*source);
}

void OpenAlAudio::Stop(ChannelId channel) {
  State& s = *state_;
  if (const ALuint* source = s.SourceOf(channel)) {
    alSourceStop(*source);
    alSourcei(*source, AL_BUFFER, 0);
  }
  // The channel is released even without a source, so the pool frees it while the device is gone
  // too.
  s.pool.Release(channel);
}

bool OpenAlAudio::IsPlaying(ChannelId channel) const {
  const ALuint* source = state_->SourceOf(channel);
  if (source == nullptr) return false;
  ALint sourceState = AL_STOPPED;
  alGetSourcei(*source, AL_SOURCE_STATE, &sourceState);
  // A paused channel, or one that was started paused and never resumed, reports false.
  return sourceState == AL_PLAYING;
}

// music is made in the constructor and reset only in the destructor, so these calls need no null
// check.
void OpenAlAudio::PlayMusic(const std::string& path) { state_->music->Play(path); }
void OpenAlAudio::StopMusic() { state_->music->Stop(); }
void OpenAlAudio::SetMusicVolume(float volume) { state_->music->SetVolume(volume); }

// The music ticks first even without a device. The pool's NewFrame runs on every path except the
// one that loses the device.
void OpenAlAudio::Tick() {
  State& s = *state_;
  s.music->Tick();
  if (s.device == nullptr) {
    s.LookForDevice();
    s.pool.NewFrame();
    return;
  }

  ALCint connected = ALC_TRUE;
  // Without ALC_EXT_disconnect, connected keeps its ALC_TRUE and the device is taken to be
  // present.
  if (s.disconnectKnown) alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
  if (connected != ALC_TRUE) {
    std::fprintf(stderr, "sound: the audio output device was lost; playing silently and looking for it again\n");
    // Once Close has run, device is null, so the next Tick takes the branch that looks for a
    // device.
    s.Close();
    s.lost = true;
    s.ticksToReopen = kReopenTicks;
    return;
  }

  // A source that stopped by itself, such as a non-looping sound that ended, gives its channel
  // back here. Paused and initial sources keep their channels.
  for (int voice = 0; voice < s.pool.Capacity(); ++voice) {
    const ChannelId channel = s.pool.ChannelOnVoice(voice);
    if (channel == 0) continue;
    const ALuint source = s.sources[static_cast<std::size_t>(voice)];
    ALint sourceState = AL_PLAYING;
    alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
    if (sourceState == AL_STOPPED) {
      alSourcei(source, AL_BUFFER, 0);
      s.pool.Release(channel);
    }
  }
  s.pool.NewFrame();
}

bool OpenAlAudio::HasDevice() const { return state_->device != nullptr; }
int OpenAlAudio::ReopenAttempts() const { return state_->reopenAttempts; }
// The number of sources made at the last Open, and 0 while no device is open, because Close resets
// the pool to 0.
int OpenAlAudio::Voices() const { return state_->pool.Capacity(); }

}  // namespace qv
