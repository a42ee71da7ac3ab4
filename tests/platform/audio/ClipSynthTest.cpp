// The synthesiser's finishing steps on plain material: a sound closed into a loop wraps without
// a click and starts at a rising zero crossing; a one-shot starts and ends at silence at the peak
// asked for; the same seed gives the same clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "support/AudioChecks.h"

namespace sw::test {
namespace {

using namespace synth;

constexpr size_t kLoopLength = kSynthSampleRate;  // one second

// Low rumbling noise: a seam left in it is a step far above its neighbours.
std::vector<float> LowNoise() {
  std::vector<float> s(kLoopLength + Samples(0.1));
  Noise noise(13);
  Filter low(60.0f, 0.7f);
  for (float& v : s) {
    low.Run(noise.Next());
    v = low.low;
  }
  return s;
}

// A bright tone with a whole number of cycles in the loop, started off its zero crossing.
std::vector<float> Tone() {
  std::vector<float> s(kLoopLength + Samples(0.05));
  const Wavetable wave(Harmonics(12, 1.0f, 0.8f), 5);
  Phase phase{0.3};
  for (float& v : s) v = wave.At(phase.Advance(50.0));
  return s;
}

struct LoopCase {
  const char* name;
  std::vector<float> (*make)();
  bool equalPower;
};

class FinishedLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(FinishedLoop, WrapsWithoutAClickFromARisingZeroCrossing) {
  const std::vector<float> raw = GetParam().make();
  const std::vector<float> s = FinishLoop(raw, kLoopLength, GetParam().equalPower, 0.8f);
  ASSERT_EQ(s.size(), kLoopLength);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.8f, 1e-5f);
  EXPECT_GE(s.front(), 0.0f);
  EXPECT_LT(s.back(), 0.0f);
  float local = 0;
  for (size_t i = 1; i < 64; ++i)
    local = std::max({local, std::fabs(s[i] - s[i - 1]), std::fabs(s[s.size() - i] - s[s.size() - 1 - i])});
  EXPECT_LE(std::fabs(s.front() - s.back()), local);
  EXPECT_LT(LargestIsolatedStep(s), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Material, FinishedLoop,
                         testing::Values(LoopCase{"LowNoise", LowNoise, true}, LoopCase{"Tone", Tone, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FinishedLoop, TheMeasureSeesTheSeamOfALoopLeftOpen) {
  std::vector<float> open = LowNoise();
  open.resize(kLoopLength);
  EXPECT_GT(LargestIsolatedStep(open), 20.0f);
}

TEST(FinishedOneShot, StartsAndEndsAtSilenceAtItsPeak) {
  std::vector<float> s(Samples(0.2));
  Noise noise(3);
  Filter band(1500.0f, 1.0f);
  Decay level(0.05f);
  for (float& v : s) {
    band.Run(noise.Next());
    v = band.band * level.Next();
  }
  const std::vector<float> shot = FinishOneShot(s, 0.7f);
  ASSERT_EQ(shot.size(), s.size());
  float peak = 0;
  for (float v : shot) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, 0.7f + 1e-6f);
  EXPECT_GT(peak, 0.6f);
  EXPECT_EQ(shot.front(), 0.0f);
  EXPECT_EQ(shot.back(), 0.0f);
  EXPECT_GT(Rms(shot), 0.02f);
}

TEST(SynthClip, IsTheSameForTheSameSeedAndCarriesItsLength) {
  auto make = [](uint32_t seed) {
    std::vector<float> s(Samples(0.25));
    Noise noise(seed);
    for (float& v : s) v = noise.Next();
    return MakeSynthClip("Noise", FinishOneShot(s, 0.5f));
  };
  const ClipRef a = make(7), b = make(7), c = make(8);
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_NE(a->samples, c->samples);
  EXPECT_EQ(a->name, "Noise");
  EXPECT_EQ(a->sampleRate, kSynthSampleRate);
  EXPECT_FLOAT_EQ(a->length, 0.25f);
}

}  // namespace
}  // namespace sw::test
