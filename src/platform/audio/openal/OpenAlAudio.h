// The sound device on OpenAL Soft. Each voice is an OpenAL source; its one-shots play on a few
// more sources lent to it from a shared pool, and each clip is uploaded once.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/audio/Audio.h"

namespace sw {

// One-shots a voice plays at once; a further one takes over the oldest.
inline constexpr int kMaxOneShotsPerVoice = 8;

// Null, with the reason in `error`, when no output device or context can be opened: the caller
// then keeps the silent device. With ALSOFT_DRIVERS=null in the environment OpenAL Soft mixes
// to nowhere in real time, which opens on machines without a sound card.
std::unique_ptr<AudioDevice> MakeOpenAlAudioDevice(std::string* error = nullptr);

// The same device on OpenAL Soft's loopback output: nothing reaches a speaker, and time passes
// only as Render mixes, so tests can check what a player would hear, sample by sample.
class OpenAlLoopback {
 public:
  static std::unique_ptr<OpenAlLoopback> Open(int sampleRate, std::string* error = nullptr);

  AudioDevice& device() { return *device_; }
  int sampleRate() const { return sampleRate_; }
  void Render(std::span<float> mono);  // mixes the next mono.size() frames

 private:
  OpenAlLoopback(std::unique_ptr<AudioDevice> device, int sampleRate)
      : device_(std::move(device)), sampleRate_(sampleRate) {}
  std::unique_ptr<AudioDevice> device_;
  int sampleRate_;
};

}  // namespace sw
