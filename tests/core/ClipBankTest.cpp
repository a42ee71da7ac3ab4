// Clips checked as a player hears them: audible, never clipping, silent where a one-shot starts
// and stops, no click where a loop wraps or anywhere inside it, and the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ClipBank.h"
#include "platform/audio/ClipSynth.h"
#include "support/AudioChecks.h"

namespace sw {
namespace {

using test::LargestIsolatedStep;
using test::Rms;

std::string ClipName(const testing::TestParamInfo<SynthClipInfo>& info) { return std::string(info.param.name); }

std::vector<SynthClipInfo> Loops() {
  std::vector<SynthClipInfo> loops;
  for (const SynthClipInfo& c : SynthClipCatalogue())
    if (c.loop) loops.push_back(c);
  return loops;
}

class EveryClip : public testing::TestWithParam<SynthClipInfo> {};

TEST_P(EveryClip, IsAudibleWithinFullScaleAndTheSameEachTime) {
  const ClipRef clip = SynthesiseClip(GetParam().name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, GetParam().name);
  EXPECT_EQ(clip->sampleRate, kSynthSampleRate);
  ASSERT_FALSE(clip->samples.empty());
  EXPECT_FLOAT_EQ(clip->length, static_cast<float>(clip->samples.size()) / kSynthSampleRate);

  float peak = 0;
  for (float v : clip->samples) {
    ASSERT_TRUE(std::isfinite(v));
    peak = std::max(peak, std::fabs(v));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GE(peak, 0.3f);
  EXPECT_GT(Rms(clip->samples), 0.02f);

  EXPECT_EQ(SynthesiseClip(GetParam().name)->samples, clip->samples);
}

TEST_P(EveryClip, StartsAndEndsNearSilence) {
  const ClipRef clip = SynthesiseClip(GetParam().name);
  EXPECT_LE(std::fabs(clip->samples.front()), 0.02f);
  EXPECT_LE(std::fabs(clip->samples.back()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryClip, testing::ValuesIn(SynthClipCatalogue().begin(), SynthClipCatalogue().end()),
                         ClipName);

class LoopClip : public testing::TestWithParam<SynthClipInfo> {};

TEST_P(LoopClip, WrapsWithoutAClick) {
  const ClipRef clip = SynthesiseClip(GetParam().name);
  const std::vector<float>& s = clip->samples;
  // The wrap is a step like its neighbours at either end.
  float local = 0;
  for (size_t i = 1; i < 64; ++i)
    local = std::max({local, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - 1 - i])});
  EXPECT_LE(std::fabs(s.front() - s.back()), local);
  // Drum onsets and gravel grains reach about 15; a seam in low noise left uncross-faded, 40.
  EXPECT_LT(LargestIsolatedStep(s), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LoopClip, testing::ValuesIn(Loops()), ClipName);

// An engine loop is a tone whose pitch the source scales: it repeats at one period, somewhere
// in an engine's range, and the loops gain upper harmonics from idle to high.
TEST(EngineLoops, ArePeriodicTonesBrighteningFromIdleToHigh) {
  float previousBrightness = 0;
  for (const char* name : {"IdleEngine", "LowEngine", "HighEngine"}) {
    SCOPED_TRACE(name);
    const ClipRef clip = SynthesiseClip(name);
    const std::vector<float>& s = clip->samples;
    const size_t window = kSynthSampleRate / 4;
    double bestCorrelation = 0;
    for (size_t lag = kSynthSampleRate / 120; lag <= kSynthSampleRate / 25; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (size_t i = 0; i < window; ++i) {
        xy += static_cast<double>(s[i]) * s[i + lag];
        xx += static_cast<double>(s[i]) * s[i];
        yy += static_cast<double>(s[i + lag]) * s[i + lag];
      }
      bestCorrelation = std::max(bestCorrelation, xy / std::sqrt(xx * yy));
    }
    EXPECT_GT(bestCorrelation, 0.8);

    std::vector<float> steps(s.size() - 1);
    for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = s[i] - s[i - 1];
    const float brightness = Rms(steps) / Rms(s);
    EXPECT_GT(brightness, previousBrightness);
    previousBrightness = brightness;
  }
}

TEST(ClipBank, HoldsEveryClipOnceInModestMemory) {
  const ClipBank bank;
  ASSERT_EQ(bank.clips().size(), SynthClipCatalogue().size());
  for (const SynthClipInfo& info : SynthClipCatalogue()) {
    const ClipRef clip = bank.Get(info.name);
    ASSERT_NE(clip, nullptr) << info.name;
    EXPECT_EQ(clip, bank.Get(info.name));
    EXPECT_EQ(clip->samples, SynthesiseClip(info.name)->samples) << info.name;
  }
  EXPECT_LT(bank.SampleBytes(), 20u << 20);
  EXPECT_EQ(bank.Get("NoSuchClip"), nullptr);
  EXPECT_EQ(SynthesiseClip("NoSuchClip"), nullptr);
}

}  // namespace
}  // namespace sw
