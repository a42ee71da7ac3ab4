// Seeded runs must draw the same numbers on every machine, so the expected sequences are literal.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/system/Random.h"

namespace sw {
namespace {

// Replays and seeded headless runs depend on these exact numbers: a change here breaks them.
// (Generator checked against the published xoshiro256** and SplitMix64 reference outputs.)
TEST(RandomTest, SeededSequenceIsFixed) {
  Random r(42);
  EXPECT_EQ(r.NextU64(), 1546998764402558742u);
  EXPECT_EQ(r.NextU64(), 6990951692964543102u);
  EXPECT_EQ(r.NextU64(), 12544586762248559009u);

  r.Seed(42);
  std::vector<int32_t> ints;
  for (int i = 0; i < 10; ++i) ints.push_back(r.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int32_t>{8, 37, 68, 92, 99, 76, 71, 85, 76, 58}));

  r.Seed(42);
  EXPECT_FLOAT_EQ(r.Value(), 0.0838629603f);
  EXPECT_FLOAT_EQ(r.Value(), 0.378980219f);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
  Random a(7), b(7), c(8);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const int32_t x = a.Range(-1000, 1000);
    EXPECT_EQ(x, b.Range(-1000, 1000));
    differences += x != c.Range(-1000, 1000);
  }
  EXPECT_GT(differences, 90);
  a.Seed(7);
  Random fresh(7);
  EXPECT_EQ(a.NextU64(), fresh.NextU64());  // reseeding restarts the sequence
}

TEST(RandomTest, RangeStaysInBounds) {
  struct Case {
    int32_t min, max;
  };
  const Case cases[] = {
      {0, 1},  {-5, -2}, {-3, 3}, {10, 13}, {INT32_MIN, INT32_MIN + 2}, {INT32_MAX - 2, INT32_MAX},
      {INT32_MIN, INT32_MAX},  // the widest span: 2^32 - 1 values, no overflow on the way
  };
  Random r(1);
  for (const auto& c : cases) {
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      sawMin |= v == c.min;
      sawLast |= v == c.max - 1;
    }
    if (int64_t{c.max} - c.min <= 8) {
      EXPECT_TRUE(sawMin && sawLast) << c.min << ".." << c.max;
    }
  }
  // The widest span reaches both halves of the int32 range.
  int negatives = 0;
  for (int i = 0; i < 1000; ++i) negatives += r.Range(INT32_MIN, INT32_MAX) < 0;
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
}

TEST(RandomTest, EmptyRangesReturnTheLowerBoundWithoutDrawing) {
  Random r(3), reference(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 4), 5);
  EXPECT_EQ(r.Range(INT32_MAX, INT32_MIN), INT32_MAX);
  EXPECT_EQ(r.RangeF(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.NextU64(), reference.NextU64());
}

TEST(RandomTest, FloatsStayInsideInclusiveBounds) {
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0.f, 1.f}, {-1.f, 1.f}, {-3.5f, -3.25f}, {10.f, -10.f}, {1e-30f, 1e30f},
                        {1.f, 1.0000001f}};
  Random r(11);
  for (const auto& c : cases) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 2000; ++i) {
      const float v = r.RangeF(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.a << ".." << c.b;  // spread over the range
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.a << ".." << c.b;
  }
}

// Fixed seed: the counts are the same on every run, so the bounds cannot flake. They are wide
// enough for any sound generator and tight enough to catch a modulo-biased or skewed mapping.
TEST(RandomTest, CoarselyUniform) {
  Random r(2024);
  std::array<int, 6> dice{};
  for (int i = 0; i < 60000; ++i) ++dice[static_cast<size_t>(r.Range(1, 7) - 1)];
  for (int count : dice) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
  // A span of 3 * 2^30: reducing 32 random bits by modulo would put half the draws into the
  // lower third.
  const int64_t third = int64_t{1} << 30;
  const auto max = static_cast<int32_t>(INT32_MIN + 3 * third);
  int lowerThird = 0;
  for (int i = 0; i < 30000; ++i) lowerThird += r.Range(INT32_MIN, max) < INT32_MIN + third;
  EXPECT_GT(lowerThird, 9500);
  EXPECT_LT(lowerThird, 10500);

  std::array<int, 10> deciles{};
  for (int i = 0; i < 50000; ++i) {
    const float v = r.Value();
    ++deciles[static_cast<size_t>(std::min(9, static_cast<int>(v * 10)))];
  }
  for (int count : deciles) {
    EXPECT_GT(count, 4700);
    EXPECT_LT(count, 5300);
  }
}

}  // namespace
}  // namespace sw
