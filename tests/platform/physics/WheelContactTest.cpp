// Where a wheel touches: on banks and slopes the tyre rests on the road by its radius and its
// pose lies along it; at a step it climbs only what its tyre could roll up onto.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;
using test::TwoWheeler;

struct RoadCase {
  const char* name;
  Vec3 tilt;  // Euler angles of the road: z banks it, x slopes it
};

class WheelOnRoadTest : public ::testing::TestWithParam<RoadCase> {};

// The two-wheeler is held upright in roll, so across a bank the road leans under its wheels.
TEST_P(WheelOnRoadTest, TheTyreTouchesTheRoadAndThePoseLiesAlongIt) {
  const Quat tilt = Quat::Euler(GetParam().tilt);
  const Vec3 n = tilt * Vec3::Up();
  const Vec3 p0{0, 1, 0};
  PhysicsScene s;
  GameObject* road = s.StaticBox("Road", p0 - n * 0.5f, {20, 1, 40});
  road->transform.localRotation = tilt;
  TwoWheeler v = TwoWheeler::Build(*s, p0 + Vec3{0, 0.75f, 0});
  v.rear->brakeTorque = v.front->brakeTorque = 5000;  // parked
  s.StepSeconds(2);
  for (WheelCollider* w : {v.front, v.rear}) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_GT(Vec3::Dot(hit.normal, n), 0.9999f);
    EXPECT_NEAR(Vec3::Dot(n, hit.point - p0), 0, 1e-3f) << "the contact is on the road";
    Vec3 centre;
    Quat rotation;
    w->GetWorldPose(centre, rotation);
    EXPECT_NEAR(Vec3::Dot(n, centre - p0), w->radius, 0.005f) << "the centre is a radius off the road";
    EXPECT_NEAR((hit.point - centre).Length(), w->radius, 0.005f);
    EXPECT_LT(std::fabs(Vec3::Dot(n, rotation * Vec3::Right())), 0.01f)
        << "the axle does not lie along the road";
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, WheelOnRoadTest,
                         ::testing::Values(RoadCase{"Flat", {0, 0, 0}}, RoadCase{"Bank15", {0, 0, 15}},
                                           RoadCase{"Bank30", {0, 0, -30}}, RoadCase{"Slope12", {-12, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  float height;  // of the step's top above the ground
  bool climbs;
};

class WheelAtStepTest : public ::testing::TestWithParam<StepCase> {};

// The two-wheeler at 4 m/s at a step across its path that passes under its body (the body's
// bottom is 0.55 m up): a kerb within the tyre's reach is climbed, a taller face is not, however
// close below the wheel's centre its top is.
TEST_P(WheelAtStepTest, AWheelClimbsOnlyWhatItsTyreCanRollUpOnto) {
  const StepCase& c = GetParam();
  PhysicsScene s;
  s.Ground();
  s.StaticBox("Step", {0, c.height / 2, 6}, {4, c.height, 4});
  TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, 0});
  s.StepSeconds(1);
  const float rest = v.body->position().y;
  float highestHit = -1, highestBody = rest;
  for (int i = 0; i < 60; ++i) {
    v.body->SetVelocity({0, v.velocity().y, 4});
    s.Steps(1);
    WheelHit hit;
    if (v.front->GetGroundHit(hit)) highestHit = std::max(highestHit, hit.point.y);
    highestBody = std::max(highestBody, v.body->position().y);
  }
  ASSERT_GT(v.front->transform().position().z, 4.5f) << "never reached the step";
  if (c.climbs) {
    EXPECT_NEAR(highestHit, c.height, 0.01f);
    EXPECT_GT(highestBody - rest, c.height * 0.5f);
  } else {
    EXPECT_LT(highestHit, 0.01f) << "found ground on top of the step";
    EXPECT_LT(highestBody - rest, 0.03f) << "lifted by the step";
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, WheelAtStepTest,
                         ::testing::Values(StepCase{"Kerb", 0.1f, true}, StepCase{"Step", 0.25f, false},
                                           StepCase{"StepJustBelowWhereTheCastStarts", 0.36f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
