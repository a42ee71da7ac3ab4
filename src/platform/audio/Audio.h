// Audio as the game sees it: clips, and sources on objects that play them (looping or as
// overlapping one-shots) with volume, pitch and mute. A device plays them; the silent device
// keeps every source's state without sound, so logic and tests behave the same everywhere.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace sw {

struct AudioClip {
  std::string name;
  float length = 1.0f;          // seconds at pitch 1
  std::vector<float> samples;   // mono; may be empty for a silent device
  int sampleRate = 44100;
};
using ClipRef = std::shared_ptr<const AudioClip>;

// A clip of the given length without samples: a named stand-in that plays as silence.
ClipRef MakeClip(std::string name, float lengthSeconds = 1.0f);

using VoiceId = int;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId v) = 0;
  virtual void Play(VoiceId v, const ClipRef& clip, bool loop) = 0;  // restarts
  virtual void PlayOneShot(VoiceId v, const ClipRef& clip, float volumeScale) = 0;
  virtual void Stop(VoiceId v) = 0;  // the clip and all one-shots
  virtual void SetParams(VoiceId v, float volume, float pitch, bool loop, bool mute) = 0;
  virtual bool IsPlaying(VoiceId v) const = 0;
  virtual int ActiveOneShots(VoiceId v) const = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual void SetPaused(bool paused) = 0;  // window lost focus
  virtual void Update(double realDeltaSeconds) = 0;
};

std::unique_ptr<AudioDevice> MakeSilentAudioDevice();

class AudioSource : public Component {
  SW_COMPONENT(AudioSource)
 public:
  ClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  AudioSource() = default;
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  void Play();
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;

  void OnEnable() override;  // plays when `playOnAwake`
  void Update() override;   // pushes volume, pitch, loop and mute to the device
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EnsureVoice();
  VoiceId voice_ = -1;
  AudioDevice* device_ = nullptr;
};

}  // namespace sw
