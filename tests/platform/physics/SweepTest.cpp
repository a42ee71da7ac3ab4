// Fast bodies against thin walls: a body stops where it meets a wall at any speed up to the
// fastest vehicle's (300 km/h), neither through it nor over it, and the wall's event names its
// tag; what it lands on still takes the landing.
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::Listener;
using test::PhysicsScene;

constexpr float kTopSpeed = 83.4f;  // m/s, 300 km/h
constexpr float kWallFace = 20;     // z of the wall's near face
constexpr float kWallThickness = 0.3f;
constexpr float kWallHeight = 0.8f;

GameObject* Wall(PhysicsScene& s) {
  GameObject* wall = s.StaticBox("Wall", {0, kWallHeight / 2, kWallFace + kWallThickness / 2},
                                 {40, kWallHeight, kWallThickness});
  wall->tag = "Obstacle";
  return wall;
}

struct WallCase {
  const char* name;
  float speed;    // m/s along +z
  float heading;  // degrees off square to the wall
};

class BodyAtWallTest : public ::testing::TestWithParam<WallCase> {};

// A bare 300 kg body, 2 m long and lower than the wall, sliding on the ground into it.
TEST_P(BodyAtWallTest, StopsAtTheWallNeitherThroughNorOver) {
  const WallCase& c = GetParam();
  PhysicsScene s;
  s.Ground();
  Wall(s);
  Rigidbody* body = s.DynamicBox("Body", {0, 0.25f, 0}, {1, 0.5f, 2}, 300);
  body->transform().SetEulerAngles({0, c.heading, 0});
  auto* listener = body->gameObject().AddComponent<Listener>();
  s.Steps(5);  // settled on the ground
  // Started a few steps' travel short of the wall, so that it arrives at nearly full speed.
  const float start = kWallFace - 1.5f - c.speed * 0.1f;
  body->transform().SetPosition({0, body->position().y, start});
  body->SetVelocity(Vec3{std::sin(c.heading * 0.01745329f), 0, std::cos(c.heading * 0.01745329f)} * c.speed);

  float front = -1e9f, highest = -1e9f, climb = 0;
  for (int i = 0; i < 50; ++i) {
    s.Steps(1);
    // The body's farthest point along z and its lowest point, from its corners.
    const Transform& t = body->transform();
    float minY = 1e9f;
    for (int k = 0; k < 8; ++k) {
      Vec3 corner = t.TransformPoint({k & 1 ? 0.5f : -0.5f, k & 2 ? 0.25f : -0.25f, k & 4 ? 1.0f : -1.0f});
      front = std::max(front, corner.z);
      minY = std::min(minY, corner.y);
    }
    highest = std::max(highest, minY);
    climb = std::max(climb, body->velocity().y);
  }
  EXPECT_LT(front, kWallFace + 0.01f) << "into or through the wall";
  EXPECT_LT(highest, 0.05f) << "lifted towards the top of the wall";
  EXPECT_LT(climb, 1.0f) << "thrown upwards";
  EXPECT_LT(std::fabs(body->velocity().z), 1.0f) << "still moving along z, or bouncing back";
  ASSERT_GE(listener->collisions, 2);  // the ground, then the wall
  EXPECT_EQ(listener->lastCollision.tag(), "Obstacle");
  EXPECT_NEAR(listener->lastCollision.normal.z, -1, 0.05f);
  // The event tells how hard it came: the wall meets it at about its speed across the face.
  EXPECT_GT(-listener->lastCollision.relativeVelocity.z, 0.8f * c.speed * std::cos(c.heading * 0.01745329f));
}

INSTANTIATE_TEST_SUITE_P(Speeds, BodyAtWallTest,
                         ::testing::Values(WallCase{"At10", 10, 0}, WallCase{"At30", 30, 0},
                                           WallCase{"At55", 55, 0}, WallCase{"AtTopSpeed", kTopSpeed, 0},
                                           WallCase{"AtTopSpeedGlancing", kTopSpeed, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BodyAtWallTest, AFastBodyStillLandsWithItsSpeedAndTumbles) {
  // What it lands on takes the landing as a contact: the knock is reported and the body turns.
  PhysicsScene s;
  GameObject* ground = s.Ground(0, 400, "Ground");
  Rigidbody* body = s.DynamicBox("Body", {0, 5, 0}, {1, 0.5f, 2}, 300);
  body->transform().SetEulerAngles({20, 0, 10});
  auto* listener = body->gameObject().AddComponent<Listener>();
  body->SetVelocity({0, -40, 0});
  s.Steps(20);
  ASSERT_EQ(listener->collisions, 1);
  EXPECT_EQ(listener->lastCollision.gameObject, ground);
  EXPECT_GT(listener->lastCollision.relativeVelocity.y, 35);
  EXPECT_GT(body->position().y, 0.2f) << "through the ground";
  EXPECT_GT(Quat::Angle(body->rotation(), Quat::Euler(20, 0, 10)), 5) << "landed flat, as if caught";
}

}  // namespace
}  // namespace sw
