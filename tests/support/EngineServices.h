// The services a headless engine runs on, made as the program makes them: the silent audio
// device and the local rewarded-video stand-in (shown the engine once it exists). Declared before
// the engine, so they outlive it.
#pragma once

#include <memory>

#include "platform/ads/RewardedVideo.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"

namespace sw::test {

struct EngineServices {
  std::unique_ptr<AudioDevice> audio = MakeSilentAudioDevice();
  LocalRewardedVideo ads;

  // An engine on these services; `options` brings the store, the seed and the clock.
  std::unique_ptr<Engine> MakeEngine(EngineOptions options) {
    options.audio = audio.get();
    options.ads = &ads;
    auto engine = std::make_unique<Engine>(options);
    ads.SetEngine(engine.get());
    return engine;
  }
  // A seeded engine on `store`, as the benchmarks and most tests run one.
  std::unique_ptr<Engine> MakeEngine(SaveStore& store) {
    EngineOptions options;
    options.store = &store;
    options.seeded = true;
    return MakeEngine(options);
  }
};

}  // namespace sw::test
