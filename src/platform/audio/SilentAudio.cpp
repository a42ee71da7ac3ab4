// A device without sound: it keeps each voice's clip, position and one-shots in time, so that
// "is playing" answers as it would with a speaker.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/Audio.h"

namespace sw {

namespace {

// Playback here is only bookkeeping: calls set a voice's state and Update moves it on. Calls with
// an unknown voice id are ignored or answer false or 0.
class SilentAudio final : public AudioDevice {
 public:
  VoiceId CreateVoice() override {
    VoiceId id = next_++;
    voices_.emplace(id, Voice{});
    return id;
  }
  void DestroyVoice(VoiceId v) override { voices_.erase(v); }
  void Play(VoiceId v, const ClipRef& clip, bool loop) override {
    if (!clip) {
      // A null clip also ends the voice's one-shots, whereas a real clip restarts the main sound
      // and leaves them running.
      Stop(v);
      return;
    }
    if (auto* s = Get(v)) {
      s->clip = clip;
      s->loop = loop;
      s->position = 0;
      s->playing = true;
    }
  }
  void PlayOneShot(VoiceId v, const ClipRef& clip, float) override {
    // Stores the seconds left at pitch 1; each entry counts down on its own, so the same clip can
    // overlap itself.
    if (auto* s = Get(v); s && clip) s->oneShotsLeft.push_back(clip->length);
  }
  void Stop(VoiceId v) override {
    if (auto* s = Get(v)) {
      s->playing = false;
      s->oneShotsLeft.clear();
    }
  }
  void SetParams(VoiceId v, float, float pitch, bool loop, bool) override {
    // Only pitch and loop affect timing, so volume and mute are dropped. A loop switched off
    // mid-play lets the clip end at its next finish.
    if (auto* s = Get(v)) {
      s->pitch = pitch;
      s->loop = loop;
    }
  }
  bool IsPlaying(VoiceId v) const override {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.playing;
  }
  int ActiveOneShots(VoiceId v) const override {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : static_cast<int>(it->second.oneShotsLeft.size());
  }
  void SetListenerVolume(float) override {}
  void SetPaused(bool paused) override { paused_ = paused; }
  void Update(double dt) override {
    // Pausing freezes positions but not the flags, so a paused voice still reports that it is
    // playing.
    if (paused_) return;
    for (auto& [id, s] : voices_) {
      // Clip time, not real time: 0.5 seconds at pitch 2 advances 1 second. A negative pitch
      // counts forwards and pitch 0 stands still.
      float step = static_cast<float>(dt) * std::fabs(s.pitch);
      if (s.playing && s.clip) {
        s.position += step;
        if (s.position >= s.clip->length) {
          // Keeps the overshoot: position 2.3 in a 2-second loop becomes 0.3. A zero-length clip
          // stops even when looping, as fmod by zero gives NaN.
          if (s.loop && s.clip->length > 0) s.position = std::fmod(s.position, s.clip->length);
          else s.playing = false;
        }
      }
      for (float& left : s.oneShotsLeft) left -= step;
      s.oneShotsLeft.erase(std::remove_if(s.oneShotsLeft.begin(), s.oneShotsLeft.end(),
                                          [](float l) { return l <= 0; }),
                           s.oneShotsLeft.end());
    }
  }

 private:
  struct Voice {
    ClipRef clip;
    bool loop = false;
    bool playing = false;
    float pitch = 1;
    float position = 0;
    std::vector<float> oneShotsLeft;
  };
  Voice* Get(VoiceId v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
  }
  std::unordered_map<VoiceId, Voice> voices_;
  // Counts up without reusing ids and stays clear of the -1 that AudioSource uses for no voice.
  VoiceId next_ = 1;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() { return std::make_unique<SilentAudio>(); }

}  // namespace sw
