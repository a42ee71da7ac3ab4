// The engine builds no services of its own: a missing one stops it at once, naming what is missing.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ads/RewardedVideo.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/store/SaveStore.h"

namespace sw::test {
namespace {

TEST(EngineOptions, EveryServiceIsRequired) {
  const std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  const std::unique_ptr<AudioDevice> audio = MakeSilentAudioDevice();
  LocalRewardedVideo ads;
  struct Missing {
    const char* message;
    // Clears one pointer in an otherwise complete set, so the missing service is the only
    // difference from the options that work below.
    std::function<void(EngineOptions&)> leaveOut;
  };
  for (const Missing& m : {Missing{"needs a store", [](EngineOptions& o) { o.store = nullptr; }},
                           Missing{"needs an audio device", [](EngineOptions& o) { o.audio = nullptr; }},
                           Missing{"needs a rewarded-video service", [](EngineOptions& o) { o.ads = nullptr; }}}) {
    EngineOptions o;
    o.store = store.get();
    o.audio = audio.get();
    o.ads = &ads;
    m.leaveOut(o);
    // The death test builds the engine in a child process, so the loop carries on after each one,
    // and matches the message against what the child wrote to stderr.
    EXPECT_DEATH(Engine engine(o), m.message);
  }
  EngineOptions all;
  all.store = store.get();
  all.audio = audio.get();
  all.ads = &ads;
  Engine engine(all);
  // Equal addresses show that the engine hands back the very services it was given.
  EXPECT_EQ(&engine.audio(), audio.get());
  EXPECT_EQ(&engine.ads(), &ads);
}

}  // namespace
}  // namespace sw::test
