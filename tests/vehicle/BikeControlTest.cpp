// The drive step on real physics: gearbox, reversing, limits, boost, grip, air push, steering.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Mathf.h"
#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

VehicleBuildOptions Manual() {
  VehicleBuildOptions o;
  o.adjust = [](BikeControl& b) { b.bikeSetting.automaticGear = false; };
  return o;
}

// ---------------------------------------------------------------- acceleration per category

struct LaunchCase {
  int category, number;
  int minGear;
  float minSpeed, maxSpeed;  // after 10 s of full throttle from rest
};

TEST(BikeControlDrive, FullThrottleFromRestReachesAHighGearAndABelievableSpeed) {
  // Off the line the rear tyre is at its grip limit; from second gear on the engine's torque
  // decides. Within 10 s hill cars reach their speed limit, the rest fifth gear.
  const LaunchCase cases[] = {
      {1, 1, 4, 150, 165},                        // hill cars: limit 160 to 195
      {1, 15, 5, 185, 200}, {2, 1, 5, 185, 230},  // sports cars: the most power: fastest
      {2, 10, 5, 210, 250}, {3, 1, 5, 170, 200},  // sedans: limit 222 to 270
      {3, 10, 5, 190, 225},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "vehicle " << c.category << "/" << c.number);
    VehicleWorld w(CatalogueEntry(c.category, c.number));
    ASSERT_TRUE(w.errors.empty()) << w.errors[0];
    const Vec3 start = w.root().position();
    w.Throttle(1);
    w.Seconds(10);
    EXPECT_GE(w.bike().currentGear, c.minGear);
    EXPECT_GE(w.bike().speed, c.minSpeed);
    EXPECT_LE(w.bike().speed, c.maxSpeed);
    EXPECT_GT(w.root().position().z - start.z, 60.0f);             // forwards, not backwards
    EXPECT_LT(std::fabs(w.root().position().x - start.x), 10.0f);  // straight
    EXPECT_GT(w.Up(), 0.95f);
  }
}

// ---------------------------------------------------------------- reversing

TEST(BikeControlDrive, BackFromRestDropsToReverseAndDrivesBackwardsUpToTheReverseLimit) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  w.bike().currentGear = 1;  // standing in first
  w.Throttle(-1);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().currentGear == 0; }, 2.0));
  w.Steps(2);
  // The reverse latch turns "back" into throttle on the reverse ratio, so nothing brakes.
  EXPECT_TRUE(w.bike().Backward);
  EXPECT_GT(w.bike().accel, 0.0f);
  EXPECT_EQ(w.rear().brakeTorque, 0.0f);
  float top = 0;
  bool cutAtLimit = false;
  for (int i = 0; i < 8 * 50; ++i) {
    w.Steps(1);
    top = std::max(top, w.bike().speed);
    if (w.bike().speed >= w.bike().bikeSetting.LimitBackwardSpeed) {
      cutAtLimit = true;
      EXPECT_EQ(w.rear().motorTorque, 0.0f);
      EXPECT_EQ(w.rear().brakeTorque, 2000.0f);
    }
  }
  EXPECT_LT(w.body().velocity().z, -5.0f);  // moving backwards
  EXPECT_TRUE(cutAtLimit);
  EXPECT_LT(top, w.bike().bikeSetting.LimitBackwardSpeed + 5);
  EXPECT_EQ(w.bike().currentGear, 0);
}

TEST(BikeControlDrive, ForwardWhileReversingBrakesInReverseThenSelectsFirst) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  w.bike().currentGear = 1;
  w.Throttle(-1);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 30; }, 6.0));
  w.Throttle(1);
  w.Steps(1);
  // Still rolling backwards in reverse: the inverted throttle is a brake.
  EXPECT_EQ(w.bike().currentGear, 0);
  EXPECT_LT(w.bike().accel, 0.0f);
  EXPECT_EQ(w.rear().brakeTorque, w.bike().bikeSetting.brakePower);
  EXPECT_EQ(w.rear().motorTorque, 0.0f);
  float speedAtShift = -1;
  ASSERT_TRUE(w.RunUntil(
      [&] {
        if (w.bike().currentGear == 1 && speedAtShift < 0) speedAtShift = w.bike().speed;
        return w.bike().currentGear == 1;
      },
      5.0));
  EXPECT_LT(speedAtShift, 5.0f);
  w.Seconds(2);
  EXPECT_GT(w.body().velocity().z, 1.0f);  // now forwards
}

// ---------------------------------------------------------------- manual gearbox

TEST(BikeControlDrive, ManualGearKeysStepThroughReverseNeutralAndGearsWithTheShiftLock) {
  struct Press {
    const char* key;
    double waitBefore;  // seconds of game time before the press
    int gear;
    bool neutral;
  };
  const Press presses[] = {
      {"page up", 0, 1, false},      // neutral -> 1
      {"page up", 0.3, 1, false},    // inside the 1 s lock after an upshift: ignored
      {"page up", 1.0, 2, false},    // 1 -> 2
      {"page down", 1.1, 1, false},  // 2 -> 1
      {"page down", 0.2, 0, true},   // 1 -> neutral (the downshift lock is 0.1 s)
      {"page down", 0.2, 0, false},  // neutral -> reverse
      {"page down", 0.2, 0, false},  // reverse: nothing below
      {"page up", 0.2, 0, true},     // reverse -> neutral
  };
  VehicleWorld w(CatalogueEntry(3, 1), Manual());
  EXPECT_EQ(w.bike().currentGear, 0);
  EXPECT_TRUE(w.bike().NeutralGear);  // a manual box starts in neutral
  int row = 0;
  for (const auto& p : presses) {
    SCOPED_TRACE(testing::Message() << "press " << row++ << " " << p.key);
    w.Seconds(p.waitBefore);
    w.Tap(p.key);
    EXPECT_EQ(w.bike().currentGear, p.gear);
    EXPECT_EQ(w.bike().NeutralGear, p.neutral);
  }
}

TEST(BikeControlDrive, NeutralGivesNoTorqueWhileTheEngineFollowsTheThrottle) {
  VehicleWorld w(CatalogueEntry(3, 1), Manual());
  w.Throttle(1);
  w.Seconds(2);
  EXPECT_TRUE(w.bike().NeutralGear);
  EXPECT_EQ(w.rear().motorTorque, 0.0f);
  EXPECT_LT(w.bike().speed, 1.0f);
  EXPECT_GT(w.bike().motorRPM, 1000.0f);  // revving in neutral
}

// ---------------------------------------------------------------- limits

TEST(BikeControlDrive, ForwardLimitCutsTorqueAndBrakes) {
  struct Case {
    float speed;
    bool over;
  };
  for (const Case c : {Case{150, false}, Case{230, true}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    VehicleWorld w(CatalogueEntry(3, 1));
    w.Throttle(1);
    w.Seconds(1);  // the wanted RPM builds up under throttle
    w.bike().currentGear = 3;
    w.SetSpeed(c.speed);
    w.Steps(1);
    ASSERT_GT(w.bike().speed, c.speed - 5);
    if (c.over) {
      EXPECT_EQ(w.rear().motorTorque, 0.0f);
      EXPECT_EQ(w.rear().brakeTorque, 2000.0f);
    } else {
      EXPECT_GT(w.rear().motorTorque, 0.0f);
      EXPECT_EQ(w.rear().brakeTorque, 0.0f);
    }
  }
}

// ---------------------------------------------------------------- boost

TEST(BikeControlDrive, BoostDrainsInAboutFiveSecondsAndReturnsOnlyPastTwenty) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Throttle(1);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 60 && w.bike().currentGear >= 2; }, 10.0));
  EXPECT_FLOAT_EQ(w.bike().powerShift, 100.0f);
  w.Boost(true);
  w.Steps(1);
  ASSERT_TRUE(w.bike().shifting);
  EXPECT_EQ(w.bike().curTorque, w.bike().bikeSetting.shiftPower);
  int boostedSteps = 1;
  while (w.bike().curTorque == w.bike().bikeSetting.shiftPower && boostedSteps < 1000) {
    w.Steps(1);
    ++boostedSteps;
  }
  // Two passes of 10/s per step: 100 drains in 250 steps.
  EXPECT_NEAR(boostedSteps * Time::kFixedDeltaTime, 5.0, 0.1);
  EXPECT_EQ(w.bike().curTorque, w.bike().bikeSetting.bikePower);
  // Held all along, it comes back only once the reserve has refilled past 20.
  float resumedAt = -1;
  for (int i = 0; i < 400 && resumedAt < 0; ++i) {
    float before = w.bike().powerShift;
    w.Steps(1);
    EXPECT_GT(w.bike().speed, 50.0f);
    if (w.bike().shifting) resumedAt = before;
  }
  EXPECT_GT(resumedAt, 20.0f);
  EXPECT_LT(resumedAt, 20.5f);
}

// ---------------------------------------------------------------- grip

TEST(BikeControlDrive, HandbrakeSetsTheRearGripFromTheSlipDivisorAndLeavesTheFrontAlone) {
  struct Case {
    const char* name;
    float throttle;
    bool handbrake;
    float slipLow, slipHigh;  // where `slip` is after 3 s
  };
  const Case cases[] = {
      {"handbrake while rolling", 0, true, 0.06f, 0.06f},
      {"handbrake with throttle", 1, true, 2.0f, 3.0f},  // easing towards slipBrake 3
      {"coasting", 0, false, 0.9f, 1.0f},                // back to normal grip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleWorld w(CatalogueEntry(3, 1));
    w.Throttle(1);
    ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 40; }, 10.0));
    w.Throttle(c.throttle);
    w.Handbrake(c.handbrake);
    w.Seconds(c.throttle > 0 ? 3 : 0.3);
    const BikeControl& b = w.bike();
    EXPECT_GE(b.slip, c.slipLow);
    EXPECT_LE(b.slip, c.slipHigh);
    const float stiffness = b.bikeSetting.stiffness;
    EXPECT_NEAR(w.rear().forwardFriction.stiffness, stiffness / b.slip, 1e-3f * stiffness / b.slip);
    EXPECT_NEAR(w.rear().sidewaysFriction.stiffness, stiffness / b.slip, 1e-3f * stiffness / b.slip);
    EXPECT_FLOAT_EQ(w.front().forwardFriction.stiffness, stiffness);
    EXPECT_FLOAT_EQ(w.front().sidewaysFriction.stiffness, stiffness);
  }
}

// ---------------------------------------------------------------- air

TEST(BikeControlDrive, BothWheelsInTheAirPushDownTwicePerStepAndLandingRestoresTheBody) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Frames(30);
  // Dropped from 30 m the sedan lands at 35 m/s, 0.7 m a step, and its body meets the ground in
  // the same step as its wheels; from 20 m the wheels take the landing.
  w.root().SetPosition(w.root().position() + Vec3{0, 20, 0});
  w.Steps(3);
  ASSERT_FALSE(w.front().isGrounded());
  ASSERT_FALSE(w.rear().isGrounded());
  EXPECT_FALSE(w.bike().grounded);
  EXPECT_EQ(w.body().centerOfMass(), (Vec3{0, 0.2f, 0}));
  EXPECT_FLOAT_EQ(w.body().angularDrag(), 1.0f);
  // The force added in a step acts in the next one: gravity plus two pushes of 10000 N.
  float v0 = w.body().velocity().y;
  w.Steps(1);
  float dv = w.body().velocity().y - v0;
  float expected = (-9.81f - 2 * 10000 / w.body().mass()) * Time::kFixedDeltaTime;
  EXPECT_NEAR(dv, expected, std::fabs(expected) * 0.05f);
  ASSERT_TRUE(w.RunUntil([&] { return w.rear().isGrounded() && w.front().isGrounded(); }, 5.0));
  w.Steps(2);
  EXPECT_TRUE(w.bike().grounded);
  EXPECT_EQ(w.body().centerOfMass(), w.bike().bikeSetting.shiftCentre);
  EXPECT_FLOAT_EQ(w.body().angularDrag(), 10.0f);
}

// ---------------------------------------------------------------- steering

TEST(BikeControlDrive, SteeringLockNarrowsAboveMaxSteerAngleSpeed) {
  struct Case {
    float speed;
    float lockLow, lockHigh;  // front steer angle at full input, degrees (maxSteerAngle 30)
  };
  const Case cases[] = {{0, 29.9f, 30.0f}, {25, 29.9f, 30.0f}, {60, 14.0f, 16.0f}, {220, 3.9f, 4.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    VehicleWorld w(CatalogueEntry(3, 1));
    ASSERT_FLOAT_EQ(w.bike().bikeSetting.maxSteerAngle, 30.0f);
    w.SteerInput(1);
    w.Seconds(0.5);  // the input eases to 1 by 0.1 a step
    w.SetSpeed(c.speed);
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.bike().steer, 1.0f);
    EXPECT_GE(w.front().steerAngle, c.lockLow);
    EXPECT_LE(w.front().steerAngle, c.lockHigh);
    EXPECT_EQ(w.rear().steerAngle, 0.0f);
  }
}

TEST(BikeControlDrive, SteeringTurnsTheVehicleTheWayOfTheInput) {
  for (float input : {-1.0f, 1.0f}) {
    SCOPED_TRACE(testing::Message() << "input " << input);
    VehicleWorld w(CatalogueEntry(3, 1));
    w.Throttle(1);
    ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 40; }, 10.0));
    w.SteerInput(input);
    w.Seconds(1.5);
    float heading = Mathf::DeltaAngle(0, w.root().eulerAngles().y);
    EXPECT_GT(heading * input, 10.0f);  // positive input turns right (+x)
    EXPECT_GT(w.Up(), 0.95f);
  }
}

TEST(BikeControlDrive, CrashedItLiesOnItsVisibleWheelsAndAfterwardsOnItsSuspension) {
  VehicleWorld w(CatalogueEntry(3, 1));
  w.Throttle(1);
  w.SteerInput(1);
  w.Seconds(2);
  w.bike().crash = true;
  w.Seconds(3);
  for (const WheelComponent& wc : w.bike().wheels) {
    EXPECT_FALSE(wc.collider->enabled());
    ASSERT_NE(wc.wheelBodyCollider, nullptr);
    EXPECT_TRUE(wc.wheelBodyCollider->enabled());
  }
  EXPECT_GT(w.root().position().y, 0.2f);  // on the road, not through it
  EXPECT_EQ(w.body().constraints(), RigidbodyConstraints::None);
  EXPECT_EQ(w.bike().steer, 0.0f);  // no steering while crashed
  EXPECT_EQ(w.bike().Wheelie, 0.0f);
  EXPECT_LT(Quat::Angle(w.bike().bikeSetting.MainBody->localRotation, Quat::Identity()), 0.2f);
  w.bike().crash = false;
  w.Steps(2);
  EXPECT_TRUE(w.front().enabled());
  EXPECT_FALSE(w.bike().wheels[0].wheelBodyCollider->enabled());
  EXPECT_EQ(w.body().constraints(), RigidbodyConstraints::FreezeRotationZ);
  w.Seconds(1);  // back on the suspension
  EXPECT_TRUE(w.front().isGrounded());
  EXPECT_TRUE(w.rear().isGrounded());
}

TEST(BikeControlDrive, InactiveControlIgnoresInputAndCoastsWithEngineBraking) {
  VehicleBuildOptions o;
  o.activeControl = false;
  VehicleWorld w(CatalogueEntry(3, 1), o);
  w.Throttle(1);
  w.SteerInput(1);
  w.Seconds(2);
  EXPECT_EQ(w.bike().accel, 0.0f);
  EXPECT_EQ(w.bike().steer, 0.0f);
  EXPECT_LT(w.bike().speed, 1.0f);
  EXPECT_EQ(w.rear().brakeTorque, 3000.0f);
}

}  // namespace
}  // namespace sw
