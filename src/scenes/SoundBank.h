// The shared sound bank, made by the first scene that needs one and kept across every scene load
// (SoundManager2 keeps its object): its audio source, the eight named clips, and the garage's
// background music "BG", switched off until the garage switches it on.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/SoundManager2.h"
#include "platform/scene/Engine.h"

namespace sw {

enum class ClipTiming : uint8_t {
  Now,         // every clip is made before the call returns
  OverFrames,  // one clip a frame from the first frame on, so start-up draws without waiting
};

// The bank: made when there is none, with its clips made as `timing` says. With Now, a bank
// whose clips are still being made over frames (its scene was left early) is completed at once.
SoundManager2& EnsureSoundBank(Engine& e, ClipTiming timing = ClipTiming::Now);

// A synthesised clip of the game (core/ClipBank.h), made on first use and shared for the rest of
// the run; null for a name the catalogue does not hold.
const ClipRef& SharedClip(std::string_view name);

}  // namespace sw
