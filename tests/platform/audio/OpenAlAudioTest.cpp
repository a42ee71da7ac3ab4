// The OpenAL device, mostly on OpenAL Soft's loopback output: time passes only as the test
// mixes, so what a player would hear is checked without waiting on a clock. One test opens
// the real device on the null driver, which plays in real time to nowhere.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/openal/OpenAlAudio.h"

namespace {
bool countAllocations = false;
size_t allocations = 0;

// OpenAL Soft reads its driver list once, at its first call: set it before any test runs, so
// the real device never sounds through a speaker, here or on a developer's machine.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();
}  // namespace

// Out of line, so the compiler does not pair an inlined free with operator new and warn.
[[gnu::noinline]] void* operator new(size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace sw {
namespace {

constexpr int kRate = 44100;
constexpr double kStep = 0.01;  // one frame of mixing and Update

// Made with new rather than make_shared, so that the clip's memory is freed as soon as its last
// owner lets go, even while weak references remain, and a later clip may take its address.
ClipRef Tone(float seconds, float amplitude = 0.5f) {
  std::shared_ptr<AudioClip> clip(new AudioClip);
  clip->name = "tone";
  clip->sampleRate = kRate;
  clip->samples.resize(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 441.0 * static_cast<double>(i) / kRate));
  clip->length = seconds;
  return clip;
}

class OpenAlLoopbackTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNullDriver);
    std::string error;
    loopback_ = OpenAlLoopback::Open(kRate, &error);
    if (!loopback_) GTEST_SKIP() << "no OpenAL loopback device: " << error;
  }
  AudioDevice& audio() { return loopback_->device(); }

  // Mixes `seconds` in frames of kStep, updating the device after each; returns the RMS of the
  // output over that time.
  float Run(double seconds) {
    const size_t frames = static_cast<size_t>(std::lround(kStep * kRate));
    double sum = 0;
    size_t count = 0;
    for (int f = 0; f < static_cast<int>(std::lround(seconds / kStep)); ++f) {
      buffer_.resize(frames);
      loopback_->Render(buffer_);
      audio().Update(kStep);
      for (float v : buffer_) sum += static_cast<double>(v) * v;
      count += frames;
    }
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0.0f;
  }

  std::unique_ptr<OpenAlLoopback> loopback_;
  std::vector<float> buffer_;
};

constexpr float kSilent = 1e-4f;

TEST_F(OpenAlLoopbackTest, PlaysToTheEndOnceOrLoopsUntilStopped) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    const VoiceId v = audio().CreateVoice();
    audio().Play(v, Tone(0.2f), loop);
    EXPECT_TRUE(audio().IsPlaying(v));
    EXPECT_GT(Run(0.1), 0.1f);
    const float after = Run(0.3);
    EXPECT_EQ(audio().IsPlaying(v), loop);
    EXPECT_EQ(Run(0.05) > 0.1f, loop);
    EXPECT_GT(after, 0.0f);
    audio().Stop(v);
    EXPECT_FALSE(audio().IsPlaying(v));
    Run(0.02);  // the stop's fade
    EXPECT_LT(Run(0.05), kSilent);
    audio().DestroyVoice(v);
  }
}

TEST_F(OpenAlLoopbackTest, PlayRestartsFromTheBeginningWithItsOwnLoopFlag) {
  const VoiceId v = audio().CreateVoice();
  const ClipRef clip = Tone(0.2f);
  audio().Play(v, clip, true);
  Run(0.15);
  audio().Play(v, clip, false);  // restarts, no longer looping
  Run(0.1);                      // past where the first play would have ended
  EXPECT_TRUE(audio().IsPlaying(v));
  Run(0.15);
  EXPECT_FALSE(audio().IsPlaying(v));
  audio().Play(v, clip, false);  // again after the end
  EXPECT_TRUE(audio().IsPlaying(v));
}

TEST_F(OpenAlLoopbackTest, VolumeMuteScaleAndListenerSetTheLevel) {
  const ClipRef clip = Tone(1.0f);
  auto level = [&](bool oneShot, float volume, bool mute, float scale, float listener, bool paramsFirst) {
    const VoiceId v = audio().CreateVoice();
    audio().SetListenerVolume(listener);
    if (paramsFirst) audio().SetParams(v, volume, 1, true, mute);
    if (oneShot) audio().PlayOneShot(v, clip, scale);
    else audio().Play(v, clip, true);
    if (!paramsFirst) audio().SetParams(v, volume, 1, true, mute);
    Run(0.03);  // gain changes glide in over a few milliseconds
    const float rms = Run(0.1);
    audio().DestroyVoice(v);
    Run(0.03);
    return rms;
  };
  const float full = level(false, 1, false, 1, 1, true);
  ASSERT_GT(full, 0.1f);
  struct Case {
    const char* name;
    bool oneShot;
    float volume;
    bool mute;
    float scale, listener;
    bool paramsFirst;
    float expected;
  };
  const Case cases[] = {
      {"half volume", false, 0.5f, false, 1, 1, true, 0.5f},
      {"volume changed while playing", false, 0.5f, false, 1, 1, false, 0.5f},
      {"volume above 1 is full", false, 2.0f, false, 1, 1, true, 1.0f},
      {"muted", false, 1, true, 1, 1, true, 0.0f},
      {"listener at a quarter", false, 1, false, 1, 0.25f, true, 0.25f},
      {"one-shot: volume times scale", true, 0.5f, false, 0.5f, 1, true, 0.25f},
      {"one-shot scaled above 1", true, 1, false, 2.0f, 1, true, 2.0f},
      {"one-shot follows a volume change", true, 0.5f, false, 1, 1, false, 0.5f},
      {"one-shot muted with its voice", true, 1, true, 1, 1, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(level(c.oneShot, c.volume, c.mute, c.scale, c.listener, c.paramsFirst) / full, c.expected, 0.02);
  }
}

TEST_F(OpenAlLoopbackTest, PitchScalesHowLongAClipOrOneShotPlays) {
  struct Case {
    float pitch;
    bool oneShot;
    double stillPlayingAt, endedBy;
  };
  // A 0.2 s clip; a negative pitch plays as its size, as the silent device counts it (OpenAL
  // refuses it, leaving a fresh source at 1).
  const Case cases[] = {{-2.0f, false, 0.07, 0.13}, {2.0f, false, 0.07, 0.13}, {0.5f, false, 0.35, 0.45},
                        {2.0f, true, 0.07, 0.13}, {0.5f, true, 0.35, 0.45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.oneShot ? ", one-shot" : ""));
    const VoiceId v = audio().CreateVoice();
    audio().SetParams(v, 1, c.pitch, false, false);
    if (c.oneShot) audio().PlayOneShot(v, Tone(0.2f), 1);
    else audio().Play(v, Tone(0.2f), false);
    auto sounding = [&] { return c.oneShot ? audio().ActiveOneShots(v) > 0 : audio().IsPlaying(v); };
    Run(c.stillPlayingAt);
    EXPECT_TRUE(sounding());
    Run(c.endedBy - c.stillPlayingAt);
    EXPECT_FALSE(sounding());
    audio().DestroyVoice(v);
  }
}

TEST_F(OpenAlLoopbackTest, OneShotsOverlapAndEndOnTheirOwn) {
  const VoiceId v = audio().CreateVoice();
  const ClipRef clip = Tone(0.2f);
  audio().PlayOneShot(v, clip, 1);
  Run(0.01);
  const float one = Run(0.04);
  audio().Stop(v);
  Run(0.02);

  // Three started together sound together: in phase, three times as loud.
  for (int i = 0; i < 3; ++i) audio().PlayOneShot(v, clip, 1);
  EXPECT_EQ(audio().ActiveOneShots(v), 3);
  EXPECT_FALSE(audio().IsPlaying(v));
  Run(0.01);
  EXPECT_NEAR(Run(0.04) / one, 3.0f, 0.05f);
  Run(0.2);
  EXPECT_EQ(audio().ActiveOneShots(v), 0);
  EXPECT_LT(Run(0.05), kSilent);

  // Staggered ones end one after another, while the voice's own clip plays on.
  audio().Play(v, Tone(1.0f), true);
  audio().PlayOneShot(v, clip, 1);
  Run(0.1);
  audio().PlayOneShot(v, clip, 1);
  EXPECT_EQ(audio().ActiveOneShots(v), 2);
  Run(0.12);
  EXPECT_EQ(audio().ActiveOneShots(v), 1);
  Run(0.1);
  EXPECT_EQ(audio().ActiveOneShots(v), 0);
  EXPECT_TRUE(audio().IsPlaying(v));
}

TEST_F(OpenAlLoopbackTest, ABurstOfOneShotsKeepsTheNewest) {
  const VoiceId v = audio().CreateVoice();
  const ClipRef shortClip = Tone(0.1f), longClip = Tone(0.5f);
  for (int i = 0; i < kMaxOneShotsPerVoice; ++i) audio().PlayOneShot(v, longClip, 1);
  for (int i = 0; i < 4; ++i) audio().PlayOneShot(v, shortClip, 1);  // take over the oldest
  EXPECT_EQ(audio().ActiveOneShots(v), kMaxOneShotsPerVoice);
  Run(0.15);
  EXPECT_EQ(audio().ActiveOneShots(v), kMaxOneShotsPerVoice - 4);
}

TEST_F(OpenAlLoopbackTest, StopEndsTheClipAndItsOneShotsOnly) {
  const VoiceId v = audio().CreateVoice(), other = audio().CreateVoice();
  audio().Play(v, Tone(1.0f), true);
  audio().PlayOneShot(v, Tone(1.0f), 1);
  audio().PlayOneShot(v, Tone(1.0f), 1);
  audio().Play(other, Tone(1.0f), true);
  audio().SetParams(other, 1, 1, true, true);  // muted, so the output is v's alone
  Run(0.05);
  audio().Stop(v);
  EXPECT_FALSE(audio().IsPlaying(v));
  EXPECT_EQ(audio().ActiveOneShots(v), 0);
  EXPECT_TRUE(audio().IsPlaying(other));
  Run(0.02);
  EXPECT_LT(Run(0.05), kSilent);
}

TEST_F(OpenAlLoopbackTest, PauseHoldsEverythingUntilResumed) {
  const VoiceId v = audio().CreateVoice(), later = audio().CreateVoice();
  audio().Play(v, Tone(0.2f), false);
  audio().PlayOneShot(v, Tone(0.2f), 1);
  Run(0.1);
  audio().SetPaused(true);
  audio().Play(later, Tone(0.2f), false);  // started while paused: waits too
  Run(0.02);
  EXPECT_LT(Run(1.0), kSilent);
  EXPECT_TRUE(audio().IsPlaying(v));
  EXPECT_TRUE(audio().IsPlaying(later));
  EXPECT_EQ(audio().ActiveOneShots(v), 1);

  audio().SetPaused(false);
  EXPECT_GT(Run(0.05), 0.1f);
  Run(0.07);  // v and its one-shot had 0.1 s left
  EXPECT_FALSE(audio().IsPlaying(v));
  EXPECT_EQ(audio().ActiveOneShots(v), 0);
  EXPECT_TRUE(audio().IsPlaying(later));
  Run(0.1);
  EXPECT_FALSE(audio().IsPlaying(later));
}

TEST_F(OpenAlLoopbackTest, ClipWithoutSamplesPlaysSilentlyForItsLength) {
  const VoiceId v = audio().CreateVoice();
  audio().Play(v, MakeClip("Music", 0.3f), false);
  EXPECT_LT(Run(0.25), kSilent);
  EXPECT_TRUE(audio().IsPlaying(v));
  Run(0.1);
  EXPECT_FALSE(audio().IsPlaying(v));
}

// Buffers are cached by clip: a clip freed and another made in its place (often at the same
// address) must play its own samples, on the voice and as a one-shot.
TEST_F(OpenAlLoopbackTest, EachNewClipPlaysItsOwnSamples) {
  const VoiceId v = audio().CreateVoice();
  audio().Play(v, Tone(0.5f, 0.5f), true);
  Run(0.02);
  const float reference = Run(0.05);
  for (float amplitude : {0.1f, 0.4f, 0.2f, 0.3f}) {
    SCOPED_TRACE(amplitude);
    audio().Play(v, nullptr, false);  // lets the previous clip go
    audio().Play(v, Tone(0.5f, amplitude), true);
    Run(0.02);
    EXPECT_NEAR(Run(0.05) / reference, amplitude / 0.5f, 0.02f);
    audio().Stop(v);
    audio().PlayOneShot(v, Tone(0.5f, amplitude), 1);
    Run(0.02);
    EXPECT_NEAR(Run(0.05) / reference, amplitude / 0.5f, 0.02f);
    audio().Stop(v);
    Run(0.02);
  }
}

// Driven by the same frames, the silent device and OpenAL tell the same story of a clip and a
// one-shot played to their end; they may differ only in the frame where each ends.
TEST_F(OpenAlLoopbackTest, AgreesWithTheSilentDevice) {
  const std::unique_ptr<AudioDevice> silent = MakeSilentAudioDevice();
  AudioDevice* devices[] = {silent.get(), &audio()};
  VoiceId voices[2];
  const ClipRef clip = Tone(0.25f), shot = Tone(0.15f);
  for (int d = 0; d < 2; ++d) {
    voices[d] = devices[d]->CreateVoice();
    devices[d]->Play(voices[d], clip, false);
    devices[d]->PlayOneShot(voices[d], shot, 1);
  }
  int clipEnded[2] = {-1, -1}, shotEnded[2] = {-1, -1};
  for (int frame = 0; frame < 40; ++frame) {
    buffer_.resize(static_cast<size_t>(kStep * kRate));
    loopback_->Render(buffer_);
    for (int d = 0; d < 2; ++d) {
      devices[d]->Update(kStep);
      if (clipEnded[d] < 0 && !devices[d]->IsPlaying(voices[d])) clipEnded[d] = frame;
      if (shotEnded[d] < 0 && devices[d]->ActiveOneShots(voices[d]) == 0) shotEnded[d] = frame;
    }
  }
  EXPECT_NEAR(clipEnded[0], 24, 1);
  EXPECT_NEAR(clipEnded[1], clipEnded[0], 1);
  EXPECT_NEAR(shotEnded[0], 14, 1);
  EXPECT_NEAR(shotEnded[1], shotEnded[0], 1);
  for (int d = 0; d < 2; ++d) {
    EXPECT_FALSE(devices[d]->IsPlaying(voices[d]));
    EXPECT_EQ(devices[d]->ActiveOneShots(voices[d]), 0);
  }
}

// Components push their parameters every frame and the engine updates the device every frame:
// neither allocates once one-shots have come and gone before.
TEST_F(OpenAlLoopbackTest, FrameCallsDoNotAllocateInSteadyState) {
  const VoiceId v = audio().CreateVoice();
  const ClipRef clip = Tone(0.05f), loop = Tone(0.5f);
  audio().Play(v, loop, true);
  auto burst = [&] {
    for (int i = 0; i < 3; ++i) audio().PlayOneShot(v, clip, 1);
    size_t counted = 0;
    for (int frame = 0; frame < 10; ++frame) {
      buffer_.resize(441);
      loopback_->Render(buffer_);
      allocations = 0;
      countAllocations = true;
      audio().SetParams(v, 0.5f + 0.01f * frame, 1.2f, true, false);
      audio().Update(kStep);
      countAllocations = false;
      counted += allocations;
    }
    return counted;
  };
  burst();  // the first one-shots make their sources and the clip's buffer
  EXPECT_EQ(burst(), 0u);
  EXPECT_EQ(audio().ActiveOneShots(v), 0);  // the measured Updates did reap them
}

TEST(OpenAlDevice, OpensOnTheNullDriverAndPlaysInRealTime) {
  ASSERT_TRUE(kNullDriver);
  std::string error;
  const std::unique_ptr<AudioDevice> audio = MakeOpenAlAudioDevice(&error);
  if (!audio) GTEST_SKIP() << "no OpenAL device: " << error;
  const VoiceId v = audio->CreateVoice();
  audio->Play(v, Tone(0.1f), false);
  audio->PlayOneShot(v, Tone(0.1f), 1);
  EXPECT_TRUE(audio->IsPlaying(v));
  EXPECT_EQ(audio->ActiveOneShots(v), 1);
  // Bounded wait: the mixer runs on its own thread, on the machine's clock.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((audio->IsPlaying(v) || audio->ActiveOneShots(v) > 0) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio->Update(0.01);
  }
  EXPECT_FALSE(audio->IsPlaying(v));
  EXPECT_EQ(audio->ActiveOneShots(v), 0);
}

}  // namespace
}  // namespace sw
