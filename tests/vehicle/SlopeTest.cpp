// Vehicles standing across a banked road and on a sloped one: every visible wheel rests on the
// surface, none sinks into it. The body is held upright in roll, so on a bank it is the axles
// that follow the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

struct SlopeCase {
  const char* name;
  int category;
  Vec3 tilt;  // Euler angles of the road: z rolls it into a bank, x slopes it uphill ahead
};

class SlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeTest, EveryWheelRestsOnTheRoadWithoutSinking) {
  const SlopeCase& c = GetParam();
  const VehicleSpec& entry = CatalogueEntry(c.category, 1);
  const Quat tilt = Quat::Euler(c.tilt);
  const Vec3 n = tilt * Vec3::Up();
  const Vec3 p0{0, 1, 0};  // a point of the road's surface
  VehicleWorld w(entry, {}, [&](Engine& e, bool built) {
    if (built) return;
    GameObject* road = e.CreateObject("Road");
    road->tag = "street";
    road->transform.localRotation = tilt;
    road->transform.localPosition = p0 - n * 0.5f;
    road->AddComponent<BoxCollider>()->size = {20, 1, 40};
  });
  // Put down above it, pitched with it, clear of it by a few centimetres.
  const float h0 = VehicleBuilder::RootHeight(entry);
  w.root().SetRotation(Quat::Euler(c.tilt.x, 0, 0));
  w.root().SetPosition(p0 + w.root().up() * (h0 + 0.05f) +
                       Vec3{0, std::fabs(std::sin(c.tilt.z * 0.0174533f)) * entry.model.bodyWidth, 0});
  w.Seconds(2.5);

  // Each visible wheel as the cylinder it is drawn as: how far its lowest point is above the road.
  const float r = entry.wheel.Radius, halfWidth = entry.model.wheelWidth / 2;
  float deepest = 0, highest = -1;
  for (int frame = 0; frame < 30; ++frame) {
    w.Frames(1);
    for (GameObject* wheel : w.car.sideWheels) {
      ASSERT_NE(wheel, nullptr);
      const Vec3 axis = wheel->transform.rotation() * Vec3::Right();
      const float across = Vec3::Dot(n, axis);
      const float reach = r * std::sqrt(std::max(0.0f, 1 - across * across)) + halfWidth * std::fabs(across);
      const float gap = Vec3::Dot(n, wheel->transform.position() - p0) - reach;
      deepest = std::min(deepest, gap);
      highest = std::max(highest, gap);
    }
  }
  EXPECT_GT(deepest, -0.01f) << "a wheel sinks into the road";
  EXPECT_LT(highest, 0.03f) << "a wheel hangs above the road";
  EXPECT_TRUE(w.front().isGrounded() && w.rear().isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Roads, SlopeTest,
                         ::testing::Values(SlopeCase{"HillCarAcrossABank", 1, {0, 0, 15}},
                                           SlopeCase{"SportsCarAcrossABank", 2, {0, 0, 15}},
                                           SlopeCase{"SedanAcrossABank", 3, {0, 0, -15}},
                                           SlopeCase{"HillCarUpASlope", 1, {-12, 0, 0}},
                                           SlopeCase{"SedanDownASlope", 3, {12, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sw
