// The game's random source. Replays and headless runs fix the seed and must then draw the same
// numbers on every platform and standard library, so the generator (xoshiro256**, seeded through
// SplitMix64) and the mapping to ranges are our own rather than <random>'s distributions.
#pragma once

#include <cstdint>

namespace sw {

class Random {
 public:
  explicit Random(uint64_t seed = SystemSeed());

  void Seed(uint64_t seed);

  // Uniform integer in [minInclusive, maxExclusive), without modulo bias; min when max <= min.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform float between the two bounds, both included; the bounds may come in either order.
  // Like Range, an empty range (equal bounds) returns at once without drawing.
  float RangeF(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included, on a grid of 2^-24.
  float Value();

  uint64_t NextU64();  // the raw generator output

  // Entropy from std::random_device, or from the time when the device is unavailable.
  static uint64_t SystemSeed();

 private:
  uint32_t Below(uint32_t bound);  // uniform in [0, bound), bound > 0

  uint64_t s_[4];
};

}  // namespace sw
