/*
 * Connects a component to the audio device through a single voice, made at the first play that
 * gets past the checks. Until then Stop and Update do nothing and isPlaying is false. After that
 * Update passes the public fields on each frame, so a changed volume or pitch needs no new Play.
 */
#include "platform/audio/Audio.h"

namespace sw {

ClipRef MakeClip(std::string name, float lengthSeconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->length = lengthSeconds;
  return c;
}

// Leaves voice_ and device_ at their defaults: sharing a voice would have both sources destroy it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), mute(o.mute),
      playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  if (device_ && voice_ >= 0) device_->DestroyVoice(voice_);
}

void AudioSource::EnsureVoice() {
  if (voice_ < 0) {
    device_ = &engine().audio();
    voice_ = device_->CreateVoice();
  }
  device_->SetParams(voice_, volume, pitch, loop, mute);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  EnsureVoice();
  device_->Play(voice_, clip, loop);
}

void AudioSource::PlayOneShot(const ClipRef& c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  EnsureVoice();
  device_->PlayOneShot(voice_, c, volumeScale);
}

void AudioSource::Stop() {
  if (voice_ >= 0) device_->Stop(voice_);
}

bool AudioSource::isPlaying() const {
  return voice_ >= 0 && (device_->IsPlaying(voice_) || device_->ActiveOneShots(voice_) > 0);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (voice_ >= 0) device_->SetParams(voice_, volume, pitch, loop, mute);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // Resetting the id keeps the destructor from destroying the voice again.
  if (voice_ >= 0) {
    device_->DestroyVoice(voice_);
    voice_ = -1;
  }
}

}  // namespace sw
