// The shared sound bank: one audio source and the game's named clips, kept alive across every
// scene load. It applies the stored volume to its source every frame and switches the
// background music on in the garage and off in the driving scene.
#pragma once

#include "platform/audio/Audio.h"

namespace sw {

class SoundManager2 : public Component {
  SW_COMPONENT(SoundManager2)
 public:
  static inline SoundManager2* instance = nullptr;

  ClipRef ButtonClick;
  ClipRef Coin;
  ClipRef Complete;
  ClipRef Flash;
  ClipRef Blast;
  ClipRef Star;
  ClipRef TikCoin;
  ClipRef Zup;
  GameObject* BG = nullptr;

  // The bank's own source (on the same object).
  AudioSource* source() const { return source_; }
  // Plays a clip once on the bank's source, over whatever is playing.
  void PlayOneShot(const ClipRef& clip) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  AudioSource* source_ = nullptr;
};

}  // namespace sw
