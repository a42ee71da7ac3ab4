#include "platform/system/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace sw {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint32_t kValueSteps = 1u << 24;  // a float holds every multiple of 2^-24 in [0, 1] exactly

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  // SplitMix64 never yields four zero words in a row, so the state is always valid.
  for (auto& w : s_) w = SplitMix64(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

uint32_t Random::Below(uint32_t bound) {
  // Lemire's multiply-and-reject: only draws whose low product word falls under 2^32 mod bound
  // are redrawn, which removes the bias of a plain multiply or modulo.
  uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * bound;
  auto low = static_cast<uint32_t>(m);
  if (low < bound) {
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    while (low < threshold) {
      m = static_cast<uint64_t>(static_cast<uint32_t>(NextU64() >> 32)) * bound;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two int32 values needs up to 32 unsigned bits; computed in 64 bits, no overflow.
  const auto span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{minInclusive});
  return static_cast<int32_t>(int64_t{minInclusive} + Below(span));
}

float Random::Value() { return static_cast<float>(Below(kValueSteps + 1)) / static_cast<float>(kValueSteps); }

float Random::RangeF(float minInclusive, float maxInclusive) {
  if (minInclusive == maxInclusive) return minInclusive;
  const float v = Value();
  const double a = minInclusive, b = maxInclusive;
  const auto r = static_cast<float>(a + (b - a) * static_cast<double>(v));
  // Rounding to float could step just past a bound; keep the promise that both bounds hold.
  const float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(r, lo, hi);
}

uint64_t Random::SystemSeed() {
  try {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (...) {
    // No entropy device (some sandboxes): the time still differs between runs.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
}

}  // namespace sw
