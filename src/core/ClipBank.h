// Every sound the game plays, made in code at start-up on the engine's synthesiser (the game
// ships no sample files). One-shots start and end at silence; loops wrap without a click.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"

namespace sw {

struct SynthClipInfo {
  std::string_view name;
  bool loop;  // meant to be played looping
};

// What SynthesiseClip can make:
//   engine loops  IdleEngine, LowEngine, HighEngine (a tone at a base frequency that the
//                 source's pitch scales: LowEngine and HighEngine are played at 1.2 to 2.2)
//   vehicle       nitro (loop), switchGear, skid (loop), rolling (loop), gravel (loop), crash
//   sound bank    ButtonClick, Coin, Complete, Flash, Blast, Star, TikCoin, Zup
//   music         Music (loop: four bars with chords, bass and drums)
std::span<const SynthClipInfo> SynthClipCatalogue();

// A new clip for the name, or null for a name the catalogue does not hold.
ClipRef SynthesiseClip(std::string_view name);

// Every clip of the catalogue, made once.
class ClipBank {
 public:
  ClipBank();
  ClipRef Get(std::string_view name) const;  // null for a name the catalogue does not hold
  std::span<const ClipRef> clips() const { return clips_; }  // in catalogue order
  size_t SampleBytes() const;

 private:
  std::vector<ClipRef> clips_;
};

}  // namespace sw
