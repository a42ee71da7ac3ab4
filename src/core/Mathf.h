// Easing helpers on 32-bit floats. Every step is float arithmetic on purpose: gameplay values are
// tuned against float rounding, and a silent promotion to double would shift them.
#pragma once

#include <cmath>

namespace sw {

struct Mathf {
  Mathf() = delete;

  static float Clamp(float x, float lo, float hi) {
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
  }

  static float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }

  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

  // a + (b - a) * t with t held to [0, 1]: never overshoots b.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

  // Moves a by at most d towards b, landing exactly on b once within reach.
  static float MoveTowards(float a, float b, float d) {
    if (std::fabs(b - a) <= d) return b;
    return a + d * Sign(b - a);
  }

  // x - floor(x / length) * length: wraps into [0, length) for positive length; rounding can
  // give exactly length for tiny negative x.
  static float Repeat(float x, float length) { return x - std::floor(x / length) * length; }

  // Shortest signed turn in degrees from a to b, in (-180, 180].
  static float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  // Lerp of angles in degrees along the shorter arc; the result is not wrapped (350 to 10 at
  // half way gives 360).
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
};

}  // namespace sw
