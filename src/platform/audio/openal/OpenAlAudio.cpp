// Voices are OpenAL sources, taken from a shared pool on first use and given back when the
// voice goes; one-shots borrow sources from the same pool and return them once they end. All
// sources are head-relative at the listener, so nothing is panned or attenuated by distance.
#include "platform/audio/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace sw {

namespace {

constexpr ALCint kSourcesWanted = 1024;  // OpenAL Soft gives 256 unless asked
constexpr float kMaxGain = 4.0f;         // a one-shot's volume scale may lift it above 1
constexpr int kStandInRate = 1000;       // a clip without samples plays as silence this coarse
constexpr float kLongestStandIn = 3600.0f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Paused sources count: they are only paused while the whole device is, and resume with it.
bool Audible(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

class OpenAlAudio final : public AudioDevice {
 public:
  OpenAlAudio(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
      : device_(device), context_(context), render_(render) {
    Bind();
    alDistanceModel(AL_NONE);
    float32_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    ALCint sources = 0;
    alcGetIntegerv(device_, ALC_MONO_SOURCES, 1, &sources);
    // Update gives sources back to the free list: room for all of them now, so it never allocates.
    sources_.reserve(static_cast<size_t>(std::max<ALCint>(sources, 256)));
    freeSources_.reserve(sources_.capacity());
  }

  ~OpenAlAudio() override {
    Bind();
    for (ALuint s : sources_) alSourceStop(s);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  VoiceId CreateVoice() override {
    const VoiceId id = next_++;
    voices_[id].oneShots.reserve(kMaxOneShotsPerVoice);
    return id;
  }

  void DestroyVoice(VoiceId v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    Bind();
    Voice& voice = it->second;
    if (voice.source) ReleaseSource(voice.source);
    for (OneShot& o : voice.oneShots) ReleaseSource(o.source);
    voices_.erase(it);
  }

  void Play(VoiceId v, const ClipRef& clip, bool loop) override {
    Voice* voice = Get(v);
    if (!voice) return;
    Bind();
    if (voice->source) alSourceStop(voice->source);
    if (!clip) {
      if (voice->source) alSourcei(voice->source, AL_BUFFER, 0);
      voice->clip.reset();
      return;
    }
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    if (!voice->source && !(voice->source = TakeSource())) return;  // every source is in use
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    voice->clip = clip;  // held while the buffer is attached, so the buffer outlives no clip
    voice->loop = loop;
    alSourcef(voice->source, AL_GAIN, Gain(*voice, 1.0f));
    alSourcef(voice->source, AL_PITCH, voice->pitch);
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Start(voice->source);
  }

  void PlayOneShot(VoiceId v, const ClipRef& clip, float volumeScale) override {
    Voice* voice = Get(v);
    if (!voice || !clip) return;
    Bind();
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    auto& shots = voice->oneShots;
    auto slot = std::find_if(shots.begin(), shots.end(), [](const OneShot& o) { return !Audible(o.source); });
    if (slot == shots.end() && shots.size() < static_cast<size_t>(kMaxOneShotsPerVoice)) {
      if (const ALuint source = TakeSource()) {
        shots.push_back(OneShot{source, nullptr, 1.0f});
        slot = shots.end() - 1;
      }
    }
    if (slot == shots.end()) {
      if (shots.empty()) return;  // no source to be had
      slot = shots.begin();       // the oldest gives way
    }
    std::rotate(slot, slot + 1, shots.end());  // newest last, so the oldest is always first
    OneShot& shot = shots.back();
    alSourceStop(shot.source);
    alSourcei(shot.source, AL_BUFFER, static_cast<ALint>(buffer));
    shot.clip = clip;
    shot.scale = std::max(0.0f, Finite(volumeScale, 0.0f));
    alSourcef(shot.source, AL_GAIN, Gain(*voice, shot.scale));
    alSourcef(shot.source, AL_PITCH, voice->pitch);
    alSourcei(shot.source, AL_LOOPING, AL_FALSE);
    Start(shot.source);
  }

  void Stop(VoiceId v) override {
    Voice* voice = Get(v);
    if (!voice) return;
    Bind();
    if (voice->source) alSourceStop(voice->source);
    for (OneShot& o : voice->oneShots) ReleaseSource(o.source);
    voice->oneShots.clear();
  }

  void SetParams(VoiceId v, float volume, float pitch, bool loop, bool mute) override {
    Voice* voice = Get(v);
    if (!voice) return;
    volume = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
    pitch = std::fabs(Finite(pitch, 1.0f));
    // Components push their parameters every frame: only changes reach OpenAL.
    if (volume == voice->volume && pitch == voice->pitch && loop == voice->loop && mute == voice->mute) return;
    voice->volume = volume;
    voice->pitch = pitch;
    voice->loop = loop;
    voice->mute = mute;
    Bind();
    if (voice->source) {
      alSourcef(voice->source, AL_GAIN, Gain(*voice, 1.0f));
      alSourcef(voice->source, AL_PITCH, pitch);
      alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    for (const OneShot& o : voice->oneShots) {
      alSourcef(o.source, AL_GAIN, Gain(*voice, o.scale));
      alSourcef(o.source, AL_PITCH, pitch);
    }
  }

  bool IsPlaying(VoiceId v) const override {
    const Voice* voice = Get(v);
    if (!voice || !voice->source) return false;
    Bind();
    return Audible(voice->source);
  }

  int ActiveOneShots(VoiceId v) const override {
    const Voice* voice = Get(v);
    if (!voice) return 0;
    Bind();
    return static_cast<int>(std::count_if(voice->oneShots.begin(), voice->oneShots.end(),
                                          [](const OneShot& o) { return Audible(o.source); }));
  }

  void SetListenerVolume(float volume) override {
    Bind();
    alListenerf(AL_GAIN, std::max(0.0f, Finite(volume, 0.0f)));
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    Bind();
    auto apply = [paused](ALuint s) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(s);
      else if (!paused && state == AL_PAUSED) alSourcePlay(s);
    };
    for (auto& [id, voice] : voices_) {
      if (voice.source) apply(voice.source);
      for (const OneShot& o : voice.oneShots) apply(o.source);
    }
  }

  // Gives the sources of ended one-shots back to the pool; OpenAL keeps time by itself.
  void Update(double) override {
    Bind();
    for (auto& [id, voice] : voices_) {
      std::erase_if(voice.oneShots, [this](OneShot& o) {
        if (Audible(o.source)) return false;
        ReleaseSource(o.source);
        o.clip.reset();
        return true;
      });
    }
  }

  void RenderLoopback(std::span<float> mono) {
    Bind();
    render_(device_, mono.data(), static_cast<ALCsizei>(mono.size()));
  }

 private:
  struct OneShot {
    ALuint source;
    ClipRef clip;  // held while its buffer is attached
    float scale;
  };
  struct Voice {
    ALuint source = 0;  // 0 until the voice first plays
    ClipRef clip;
    float volume = 1, pitch = 1;
    bool loop = false, mute = false;
    std::vector<OneShot> oneShots;  // oldest first
  };
  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };

  // Several devices may live in one process (tests): each call goes to this one's context.
  void Bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  Voice* Get(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
  }
  const Voice* Get(VoiceId v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
  }

  static float Gain(const Voice& voice, float scale) { return voice.mute ? 0.0f : voice.volume * scale; }

  void Start(ALuint source) {
    alSourcePlay(source);
    if (paused_) alSourcePause(source);
  }

  // 0 when OpenAL has no more sources: the sound is then dropped, as a mixer drops voices.
  ALuint TakeSource() {
    if (!freeSources_.empty()) {
      const ALuint s = freeSources_.back();
      freeSources_.pop_back();
      return s;
    }
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return 0;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_MAX_GAIN, kMaxGain);
    sources_.push_back(s);
    if (freeSources_.capacity() < sources_.size()) freeSources_.reserve(sources_.capacity());
    return s;
  }

  void ReleaseSource(ALuint s) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    freeSources_.push_back(s);
  }

  // Cached by the clip's address. A cached clip that has gone may have left its address to a
  // new one, so an expired entry is never reused; its buffer is attached to no source, since
  // every source holds the clip of the buffer it plays.
  ALuint BufferFor(const ClipRef& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
      if (!it->second.clip.expired()) return it->second.buffer;
    }
    std::erase_if(buffers_, [](auto& entry) {
      if (!entry.second.clip.expired()) return false;
      alDeleteBuffers(1, &entry.second.buffer);
      return true;
    });
    const ALuint buffer = Upload(*clip);
    if (buffer) buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
  }

  ALuint Upload(const AudioClip& clip) const {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    if (!clip.samples.empty()) {
      const ALsizei rate = clip.sampleRate > 0 ? clip.sampleRate : 44100;
      if (float32_) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(float)), rate);
      } else {
        std::vector<int16_t> pcm(clip.samples.size());
        for (size_t i = 0; i < pcm.size(); ++i)
          pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), rate);
      }
    } else {
      // A stand-in clip: silence of its length, so it is "playing" exactly as long.
      const float seconds = std::clamp(Finite(clip.length, 0.0f), 0.0f, kLongestStandIn);
      const std::vector<uint8_t> silence(std::max<size_t>(1, std::lround(seconds * kStandInRate)), 128);
      alBufferData(buffer, AL_FORMAT_MONO8, silence.data(), static_cast<ALsizei>(silence.size()), kStandInRate);
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  LPALCRENDERSAMPLESSOFT render_;  // loopback devices only
  bool float32_ = false;
  bool paused_ = false;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
  std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
  std::vector<ALuint> sources_;      // every source made, for the destructor
  std::vector<ALuint> freeSources_;  // made and not in use
};

std::string AlcErrorText(ALCdevice* device) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(alcGetError(device)));
  return code;
}

// Takes over `device`: on failure it is closed and the reason put in `error`.
std::unique_ptr<OpenAlAudio> StartOn(ALCdevice* device, std::vector<ALCint> attributes,
                                     LPALCRENDERSAMPLESSOFT render, std::string* error) {
  attributes.insert(attributes.end(), {ALC_MONO_SOURCES, kSourcesWanted, 0});
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (!context || !alcMakeContextCurrent(context)) {
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    if (error) *error = "could not start sound on \"" + std::string(name ? name : "?") + "\" (ALC error " + AlcErrorText(device) + ")";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, render);
}

}  // namespace

std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no sound output device could be opened";
    return nullptr;
  }
  return StartOn(device, {}, nullptr, error);
}

std::unique_ptr<OpenAlLoopback> OpenAlLoopback::Open(int sampleRate, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return fail("this OpenAL has no loopback device");
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return fail("this OpenAL has no loopback device");
  ALCdevice* device = open(nullptr);
  if (!device) return fail("could not open a loopback device");
  auto audio = StartOn(device,
                       {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                        ALC_FREQUENCY, sampleRate},
                       render, error);
  if (!audio) return nullptr;
  return std::unique_ptr<OpenAlLoopback>(new OpenAlLoopback(std::move(audio), sampleRate));
}

void OpenAlLoopback::Render(std::span<float> mono) {
  static_cast<OpenAlAudio&>(*device_).RenderLoopback(mono);
}

}  // namespace sw
