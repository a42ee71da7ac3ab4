// A vehicle of each category driven into a thin wall taller than its wheels, at speeds up to the
// fastest vehicle's top speed: its body colliders stop it at the wall, it neither passes through
// nor rides up over it, and the vehicle hears the wall's tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

using test::CatalogueEntry;
using test::VehicleWorld;

constexpr float kWallHeight = 0.8f;
constexpr float kWallThickness = 0.3f;

// Notes the obstacles the vehicle runs into, and the first touch.
class Crashes : public Component {
  SW_COMPONENT(Crashes)
 public:
  int obstacles = 0;
  Collision first;
  void OnCollisionEnter(const Collision& c) override {
    if (c.tag() != "Obstacle") return;
    if (obstacles++ == 0) first = c;
  }
};

struct WallCase {
  int category;
  float speed;  // m/s
};

class VehicleAtWallTest : public ::testing::TestWithParam<WallCase> {};

// Everything of the body's colliders that lies below the wall's top: the farthest it reaches
// along z, and the height of the lowest point.
void Reach(const GameObject& root, float& front, float& bottom) {
  front = -1e9f;
  bottom = 1e9f;
  for (const auto& c : root.transform.Find("Colliders")->gameObject().components()) {
    auto* box = dynamic_cast<const BoxCollider*>(c.get());
    if (!box) continue;
    for (int k = 0; k < 8; ++k) {
      Vec3 corner =
          box->center + Vec3{(k & 1 ? 0.5f : -0.5f) * box->size.x, (k & 2 ? 0.5f : -0.5f) * box->size.y,
                             (k & 4 ? 0.5f : -0.5f) * box->size.z};
      Vec3 p = box->transform().TransformPoint(corner);
      bottom = std::min(bottom, p.y);
      if (p.y < kWallHeight) front = std::max(front, p.z);
    }
  }
}

TEST_P(VehicleAtWallTest, StopsAtTheWallByItsBody) {
  const WallCase& c = GetParam();
  const VehicleSpec& entry = CatalogueEntry(c.category, 1);
  ASSERT_LT(2 * entry.wheel.Radius, kWallHeight) << "the wall is to be taller than the wheels";
  VehicleWorld w(entry);
  auto* crashes = w.car.root->AddComponent<Crashes>();
  // Driven off first, so that the wheels roll and the rear tyre has its normal grip; then given
  // the test's speed two steps' travel short of the wall.
  w.Throttle(1);
  w.Seconds(2);
  ASSERT_GT(w.bike().currentGear, 0);
  float front, bottom;
  Reach(*w.car.root, front, bottom);
  const float face = front + c.speed * 0.04f + 0.2f;
  GameObject* wall = w.engine().CreateObject("Wall");
  wall->tag = "Obstacle";
  wall->transform.localPosition = {w.root().position().x, kWallHeight / 2, face + kWallThickness / 2};
  wall->AddComponent<BoxCollider>()->size = {12, kWallHeight, kWallThickness};
  const float rest = bottom;
  w.SetSpeed(c.speed * 5);

  // The event is held to the body's speed at the start of the step it stops in, not to the set
  // speed: the heavy wheels, still turning as fast as they were driven, spin up slowly and brake
  // it a little on the way there.
  float farthest = -1e9f, highest = rest, upwards = 0, approach = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = w.body().velocity().z;
    w.Steps(1);
    if (approach == 0 && w.body().velocity().z < 0.5f * before) approach = before;
    Reach(*w.car.root, front, bottom);
    farthest = std::max(farthest, front);
    highest = std::max(highest, bottom);
    upwards = std::max(upwards, w.body().velocity().y);
  }
  EXPECT_LT(farthest, face + 0.02f) << "into or through the wall";
  EXPECT_LT(highest - rest, 0.1f) << "rode up the wall";
  EXPECT_LT(upwards, 1.0f) << "thrown upwards";
  EXPECT_LT(w.body().velocity().Length(), 1.0f) << "not stopped at the wall";
  EXPECT_GT(w.root().up().y, 0.95f) << "tipped";
  ASSERT_GE(crashes->obstacles, 1);
  EXPECT_EQ(crashes->first.gameObject, wall);
  EXPECT_GT(approach, 0.9f * c.speed) << "slowed down before the wall";
  EXPECT_NEAR(-crashes->first.relativeVelocity.z, approach, 0.03f * approach)
      << "the event's speed of the impact";
}

INSTANTIATE_TEST_SUITE_P(Speeds, VehicleAtWallTest,
                         ::testing::Values(WallCase{1, 15}, WallCase{1, 45}, WallCase{1, 83.4f},
                                           WallCase{2, 15}, WallCase{2, 45}, WallCase{2, 83.4f},
                                           WallCase{3, 15}, WallCase{3, 45}, WallCase{3, 83.4f}),
                         [](const auto& info) {
                           return "Category" + std::to_string(info.param.category) + "At" +
                                  std::to_string(static_cast<int>(info.param.speed)) + "mps";
                         });

}  // namespace
}  // namespace sw
