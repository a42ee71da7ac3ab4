#include <gtest/gtest.h>

#include "core/Mathf.h"

namespace sw {
namespace {

// Expected values are exact floats. Cases marked "float" give a different float when the same
// formula is evaluated in double and rounded once at the end.

struct Case3 {
  float a, b, c, expected;
};

TEST(Mathf, Clamp) {
  // clang-format off
  const Case3 cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f},  {-1.0f, 0.0f, 10.0f, 0.0f}, {11.0f, 0.0f, 10.0f, 10.0f},
      {0.0f, 0.0f, 10.0f, 0.0f},  {10.0f, 0.0f, 10.0f, 10.0f}, {-7.5f, -10.0f, -5.0f, -7.5f},
  };
  // clang-format on
  for (const Case3& c : cases) EXPECT_EQ(Mathf::Clamp(c.a, c.b, c.c), c.expected) << c.a;
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, LerpHoldsTToTheUnitRange) {
  // clang-format off
  const Case3 cases[] = {
      {0.0f, 10.0f, 0.5f, 5.0f},
      {0.0f, 10.0f, -1.0f, 0.0f},   // t below 0
      {0.0f, 10.0f, 2.0f, 10.0f},   // t above 1
      {10.0f, 0.0f, 0.25f, 7.5f},   // downwards
      {-4.0f, 4.0f, 1.0f, 4.0f},
      {0.1f, 0.2f, 0.3f, 0.129999995f},   // float (double gives 0.13000001)
      {0.1f, 0.7f, 0.6f, 0.459999979f},   // float (double gives 0.460000008)
  };
  // clang-format on
  for (const Case3& c : cases)
    EXPECT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(Mathf, MoveTowardsStopsOnTheTarget) {
  // clang-format off
  const Case3 cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f},
      {0.0f, 10.0f, 12.0f, 10.0f},   // would overshoot: lands on b
      {0.0f, 10.0f, 10.0f, 10.0f},   // exactly in reach
      {10.0f, 0.0f, 3.0f, 7.0f},     // negative direction
      {-2.0f, -10.0f, 20.0f, -10.0f},
      {5.0f, 5.0f, 0.0f, 5.0f},      // already there, paused frame
      {4.0f, 0.0f, 0.0f, 4.0f},      // no time passed: stays
      {0.2f, 0.0f, 0.07f, 0.13f},    // the drive controller's steering step
      {1.0f, 2.0f, -0.5f, 0.5f},     // negative d moves away
  };
  // clang-format on
  for (const Case3& c : cases) {
    EXPECT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST(Mathf, RepeatWrapsNegativesUpward) {
  struct Case {
    float x, length, expected;
  };
  // clang-format off
  const Case cases[] = {
      {370.0f, 360.0f, 10.0f},
      {360.0f, 360.0f, 0.0f},
      {0.0f, 360.0f, 0.0f},
      {-10.0f, 360.0f, 350.0f},
      {-370.0f, 360.0f, 350.0f},
      {-360.0f, 360.0f, 0.0f},
      {-340.0f, 360.0f, 20.0f},
      {7.5f, 2.0f, 1.5f},
      {-1e-6f, 360.0f, 360.0f},       // rounds up to the length itself
      {1e9f, 360.0f, 256.0f},         // float (double gives 280)
      {0.7f, 0.2f, 0.0999999642f},    // float (double gives 0.0999999791)
      {1.1f, 0.1f, 0.0f},             // float (double gives 7.4505806e-09)
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Mathf::Repeat(c.x, c.length), c.expected) << c.x << " " << c.length;
}

TEST(Mathf, DeltaAngleTakesTheShorterWay) {
  struct Case {
    float a, b, expected;
  };
  // clang-format off
  const Case cases[] = {
      {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
      {0.0f, -180.0f, 180.0f}, {0.0f, 181.0f, -179.0f}, {0.0f, 720.0f, 0.0f},
      {-90.0f, 90.0f, 180.0f}, {30.0f, -30.0f, -60.0f},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(Mathf, LerpAngleAlongTheShorterArc) {
  // clang-format off
  const Case3 cases[] = {
      {350.0f, 10.0f, 0.5f, 360.0f},   // crosses 0 upward; the result is not wrapped back to 0
      {10.0f, 350.0f, 0.5f, 0.0f},     // crosses 0 downward
      {350.0f, 10.0f, 1.0f, 370.0f},
      {0.0f, 190.0f, 1.0f, -170.0f},   // the other way round is shorter
      {0.0f, 180.0f, 0.5f, 90.0f},     // half turn goes positive
      {0.0f, 90.0f, 2.0f, 90.0f},      // t above 1
      {20.0f, 90.0f, -1.0f, 20.0f},    // t below 0
      {0.0f, 720.0f, 0.5f, 0.0f},      // whole turns are no turn
      {0.1f, 10.1f, 0.3f, 3.0999999f},       // float (double gives 3.10000014)
      {0.1f, 170.7f, 0.35f, 59.8099937f},    // float (double gives 59.8099976)
  };
  // clang-format on
  for (const Case3& c : cases) {
    EXPECT_EQ(Mathf::LerpAngle(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
}

TEST(Mathf, SignOfZeroIsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

}  // namespace
}  // namespace sw
