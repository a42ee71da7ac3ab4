// Placements of a vehicle driven fast, for each category: the speed reads about 0 from the first
// step after it, the wheels stop turning, and the vehicle stays where it was put until driven.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

struct PlacementCase {
  int category;
  const char* operation;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, LeavesTheVehicleAtRestWhereItWasPut) {
  const PlacementCase& c = GetParam();
  const VehicleSpec& entry = CatalogueEntry(c.category, 1);
  VehicleWorld w(entry);
  // Points as a course puts them: the vehicle's own height above the road, turned.
  GameObject* save = w.engine().CreateObject("SavePoint");
  save->transform.localPosition = {-6, VehicleBuilder::RootHeight(entry), 80};
  save->transform.SetEulerAngles({0, 270, 0});
  w.bike().spawn_point = &save->transform;
  w.repositionPoint->localPosition.y = VehicleBuilder::RootHeight(entry);
  const Transform& target =
      std::string(c.operation) == "resetCar_at_CheckPoint" ? save->transform : *w.repositionPoint;

  w.Throttle(1);
  w.SteerInput(0.3f);
  ASSERT_TRUE(w.RunUntil([&] { return w.bike().speed > 120; }, 15.0)) << "never went fast";
  ASSERT_GT(std::fabs(w.rear().rpm()), 100.0f);
  w.Throttle(0);
  w.SteerInput(0);
  ASSERT_TRUE(w.bike().CallOperation(c.operation));

  float fastest = 0, wheels = 0, drift = 0, turn = 0;
  w.Steps(1);
  EXPECT_EQ(w.front().rpm(), 0.0f);
  EXPECT_EQ(w.rear().rpm(), 0.0f);
  for (int frame = 0; frame < 180; ++frame) {  // the eight frozen frames and three seconds after
    fastest = std::max(fastest, w.bike().speed);
    wheels = std::max({wheels, std::fabs(w.front().rpm()), std::fabs(w.rear().rpm())});
    Vec3 off = w.root().position() - target.position();
    drift = std::max(drift, Vec3(off.x, 0, off.z).Length());
    turn = std::max(turn, Quat::Angle(w.root().rotation(), target.rotation()));
    w.Frames(1);
  }
  EXPECT_LT(fastest, 1.0f) << "the speed readout (5 x m/s) after the placement";
  EXPECT_LT(wheels, 5.0f) << "rpm: the wheels kept turning";
  EXPECT_LT(drift, 0.03f) << "metres crept from the point";
  EXPECT_LT(turn, 0.5f) << "degrees turned from the point's heading";
  EXPECT_LT(std::fabs(w.root().position().y - target.position().y), 0.03f) << "dropped or sprang up";
}

INSTANTIATE_TEST_SUITE_P(
    Categories, PlacementTest,
    ::testing::Values(PlacementCase{1, "resetCarPosition"}, PlacementCase{2, "resetCarPosition"},
                      PlacementCase{3, "resetCarPosition"}, PlacementCase{1, "resetCar_at_CheckPoint"},
                      PlacementCase{2, "resetCar_at_CheckPoint"}, PlacementCase{3, "resetCar_at_CheckPoint"}),
    [](const auto& info) { return "Category" + std::to_string(info.param.category) + info.param.operation; });

}  // namespace
}  // namespace sw
