// The drive step's formulas that shape the feel, one table each on the real controller: the
// engine-speed filter and its over-rev reset, the efficiency band at both ends of the table, the
// running sum of the motor torque, the throttle's rpm cap and the overturn watch's pitch axis.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

constexpr float kIdle = 500;

// A manual gearbox with the default ratios and a round idle, so the tables do not follow the
// catalogue's tuning; the vehicle stands still in first gear.
VehicleBuildOptions Fixed() {
  VehicleBuildOptions o;
  o.adjust = [](BikeControl& b) {
    b.bikeSetting.automaticGear = false;
    b.bikeSetting.gears = {-10, 9, 6, 4.5f, 3, 2.5f};
    b.bikeSetting.idleRPM = kIdle;
  };
  return o;
}

void InFirst(VehicleWorld& w) {
  w.Frames(30);
  w.bike().NeutralGear = false;
  w.bike().currentGear = 1;
}

// ---------------------------------------------------------------- engine speed

TEST(BikeFormula, EngineSpeedFollowsTheDriveSampleByOneTwentiethAStepAndResetsPastTheCap) {
  struct Case {
    bool neutral;    // sample idleRPM x 2 x throttle on the reverse ratio (-10)
    bool handbrake;  // in first: sample throttle x idleRPM on the first ratio (9)
    float before, throttle, after;
  };
  const Case cases[] = {
      {true, false, 0, 1, 500},                                          // 0.95 x 0 + 0.05 x |1000 x -10|
      {true, false, 1000, 0.5f, 1200},                                   // 950 + 250
      {true, false, 4000, 1, 4300},                                      // 3800 + 500
      {true, false, 5490, 0.2f, 5315.5f}, {true, false, 5500, 0, 5225},  // no throttle: it only decays
      {true, false, 5000, 1, 5250},                                      // under the cap: kept
      {true, false, 5300, 1, 5200},     // 5535 is over 5500: reset to 5200 in the same step
      {true, false, 5500, 0.6f, 5200},  // 5525
      {false, true, 2000, 1, 2125},     // 1900 + 0.05 x |500 x 9|
      {false, true, 5480, 1, 5431},     // 5206 + 225
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.before << (c.neutral ? " in neutral" : " braked in first")
                                    << ", throttle " << c.throttle);
    VehicleWorld w(CatalogueEntry(3, 1), Fixed());
    InFirst(w);
    if (c.neutral) {
      w.bike().NeutralGear = true;
      w.bike().currentGear = 0;
    }
    w.Handbrake(c.handbrake);
    w.Throttle(c.throttle);
    w.bike().motorRPM = c.before;
    w.Steps(1);
    EXPECT_NEAR(w.bike().motorRPM, c.after, 0.01f);
  }
}

// ---------------------------------------------------------------- efficiency

TEST(BikeFormula, EfficiencyBandIsTheEngineSpeedOverTheStepClampedToTheTable) {
  // Standing in first with the throttle open and no torque yet, the motor torque of one step is
  // the base: bikePower x first ratio x the band's efficiency.
  struct Case {
    float step;  // efficiencyTableStep
    float rpm;   // engine speed after the step's filter
    float efficiency;
  };
  const Case cases[] = {
      {250, 100, 0.6f},    // band 0
      {250, 300, 0.65f},   // band 1
      {250, 1900, 1.0f},   // band 7
      {250, 2600, 0.8f},   // band 10
      {250, 5300, 0.05f},  // band 21, the last
      {250, 5480, 0.05f},  // the last band takes everything above
      {200, 5000, 0.05f},  // band 25: held at the last
      {-250, 1900, 0.6f},  // below the first band: held at the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rpm << " rpm in bands of " << c.step);
    VehicleWorld w(CatalogueEntry(3, 1), Fixed());
    InFirst(w);
    BikeControl& b = w.bike();
    b.efficiencyTableStep = c.step;
    b.wantedRPM = 5500;
    w.rear().motorTorque = 0;
    w.Throttle(1);
    // Standing still the drive sample is close to zero, so the filter leaves 0.95 of this.
    b.motorRPM = c.rpm / 0.95f;
    w.Steps(1);
    ASSERT_NEAR(b.motorRPM, c.rpm, 2.0f);
    EXPECT_NEAR(w.rear().motorTorque, b.bikeSetting.bikePower * 9 * c.efficiency, 0.01f);
  }
}

// ---------------------------------------------------------------- motor torque

TEST(BikeFormula, MotorTorqueIsARunningSumThatSettlesNearTenTimesTheBase) {
  // torque = base + 0.9 x the last step's torque, from zero, with the base held fixed: a body
  // that cannot move and a single efficiency band (the first, 0.6).
  struct Case {
    int steps;
    float timesBase;
  };
  const Case cases[] = {{1, 1}, {2, 1.9f}, {3, 2.71f}, {10, 6.5132f}, {30, 9.5761f}, {100, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " steps");
    VehicleWorld w(CatalogueEntry(3, 1), Fixed());
    InFirst(w);
    BikeControl& b = w.bike();
    w.body().SetKinematic(true);
    b.efficiencyTableStep = 1e9f;
    b.wantedRPM = 5500;
    w.rear().motorTorque = 0;
    w.Throttle(1);
    w.Steps(c.steps);
    const float base = b.bikeSetting.bikePower * 9 * 0.6f;
    EXPECT_NEAR(w.rear().motorTorque / base, c.timesBase, 1e-3f);
    EXPECT_EQ(w.front().motorTorque, 0.0f);  // the front wheel is never driven
  }
}

// ---------------------------------------------------------------- throttle's rpm cap

TEST(BikeFormula, WantedRpmMovesATenthOfTheWayToThrottleTimes5500AndBrakingClearsIt) {
  struct Case {
    float before, throttle;
    bool handbrake;
    float after;
  };
  const Case cases[] = {
      {0, 1, false, 550},      // 1 x 5500 x 0.1 + 0.9 x 0
      {5500, 1, false, 5500},  // settled at full throttle
      {1000, 0.5f, false, 1175}, {4000, 0.2f, false, 3710}, {2000, 0, false, 1800},  // lifted off: it decays
      {3000, -1, false, 0},  // the brake pedal's wheel pass sets it to 0
      {3000, 1, true, 0},    // and so does the handbrake's, throttle or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.before << ", throttle " << c.throttle
                                    << (c.handbrake ? ", handbrake" : ""));
    VehicleWorld w(CatalogueEntry(3, 1), Fixed());
    InFirst(w);
    w.Handbrake(c.handbrake);
    w.Throttle(c.throttle);
    w.bike().wantedRPM = c.before;
    w.Steps(1);
    EXPECT_NEAR(w.bike().wantedRPM, c.after, 0.01f);
  }
}

// ---------------------------------------------------------------- overturn watch

TEST(BikeFormula, OverturnWatchCountsPitchPastSixtyDegreesAsItCountsRoll) {
  // Each axis tilted past 60 degrees either way adds the frame time once per tick, so a vehicle
  // on its nose and its side counts twice; the pitch alone rights it after three seconds too.
  struct Case {
    float pitch, roll;
    int ticks;  // frame times added by one call
  };
  const Case cases[] = {
      {0, 0, 0},   {45, 0, 0},  {59, 0, 0},  {61, 0, 1}, {75, 0, 1},  {89, 0, 1},
      {-59, 0, 0}, {-61, 0, 1}, {-89, 0, 1}, {0, 90, 1}, {75, 90, 2}, {-75, 180, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", roll " << c.roll);
    VehicleWorld w(CatalogueEntry(3, 1));
    w.Frames(30);
    BikeControl& b = w.bike();
    b.speed = 0;
    b.resetTime = 0;
    w.root().SetRotation(Quat::Euler(c.pitch, 0, c.roll));
    b.ResetCar();
    EXPECT_NEAR(b.resetTime, c.ticks * w.engine().time().deltaTime(), 1e-6f);
  }

  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  BikeControl& b = w.bike();
  b.speed = 0;
  b.resetTime = 2.999f;
  w.root().SetRotation(Quat::Euler(80, 30, 0));  // on its nose, heading 30 degrees
  const Vec3 before = w.root().position();
  b.ResetCar();
  EXPECT_EQ(b.resetTime, 0.0f);
  EXPECT_NEAR(w.root().position().y - before.y, 3.0f, 1e-4f);
  EXPECT_LT(Quat::Angle(w.root().rotation(), Quat::Identity()), 0.01f);
}

}  // namespace
}  // namespace sw
