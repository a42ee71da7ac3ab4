// Ray casts: the nearest hit, triggers only when asked, every shape kind, parts of compound bodies.
#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;

// Along +z from the origin: a trigger at 3, boxes at 5 and 10, a sphere at 15, a capsule at 20.
struct RayScene : PhysicsScene {
  // These initialisers run after the PhysicsScene base is built, so the engine and world already
  // exist. A unit box reaches half a unit either side of its centre, so a ray from the origin
  // meets this trigger at 2.5, the near box at 4.5 and the far one at 9.5.
  GameObject* trigger = StaticBox("Trigger", {0, 0, 3}, Vec3::One(), true);
  GameObject* nearBox = StaticBox("Near", {0, 0, 5}, Vec3::One());
  GameObject* farBox = StaticBox("Far", {0, 0, 10}, Vec3::One());
  GameObject* ball =
      Make("Ball", {0, 0, 15}, [](GameObject& g) { g.AddComponent<SphereCollider>()->radius = 0.5f; });
  GameObject* pill = Make("Pill", {0, 0, 20}, [](GameObject& g) {
    auto* c = g.AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    c->direction = 0;
  });

  // The position is set before add runs, so the collider joins an object already in its place; the
  // cases cast without stepping the engine first.
  template <class F>
  GameObject* Make(const char* name, const Vec3& at, F add) {
    GameObject* g = engine->CreateObject(name);
    g->transform.localPosition = at;
    add(*g);
    return g;
  }
};

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  bool triggers;
  const char* expected;  // object name, or null for no hit
  // Measured from the origin in world units, whatever the length of direction. Neither this nor
  // normal is read when expected is null.
  float distance;
  Vec3 normal;
};

class RaycastTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestHit) {
  RayScene s;
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool got = s.world.Raycast(c.origin, c.direction, c.maxDistance, hit, c.triggers);
  ASSERT_EQ(got, c.expected != nullptr);
  // The cases that expect no hit end here, as hit is only examined after a successful cast.
  if (!got) return;
  EXPECT_EQ(hit.collider->gameObject().name, c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR((hit.normal - c.normal).Length(), 0, 1e-3f);
  // The direction is normalised because distance is not a multiple of it: with {0, 0, 7} and 4.5
  // the point is at z = 4.5, not 31.5.
  EXPECT_NEAR((hit.point - (c.origin + c.direction.Normalized() * c.distance)).Length(), 0, 1e-3f);
}

// The two 4.5 distances to different boxes come from different origins: from 0 to the near face at
// 4.5, and from 5, inside the near box, to the far face at 9.5. TooShort stops at 4, half a unit
// before the near face. A zero direction must report no hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"Nearest", {0, 0, 0}, {0, 0, 1}, 100, false, "Near", 4.5f, {0, 0, -1}},
        RayCase{"TriggerWhenAsked", {0, 0, 0}, {0, 0, 1}, 100, true, "Trigger", 2.5f, {0, 0, -1}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 4, false, nullptr, 0, {}},
        RayCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, 100, false, "Near", 4.5f, {0, 0, -1}},
        RayCase{"FromInsideABoxSeesPastIt", {0, 0, 5}, {0, 0, 1}, 100, false, "Far", 4.5f, {0, 0, -1}},
        RayCase{"Sphere", {0, 0, 12}, {0, 0, 1}, 100, false, "Ball", 2.5f, {0, 0, -1}},
        RayCase{"Capsule", {0, 3, 20}, {0, -1, 0}, 100, false, "Pill", 2.5f, {0, 1, 0}},
        RayCase{"FromTheSideOfABox", {3, 0, 5}, {-1, 0, 0}, 100, false, "Near", 2.5f, {1, 0, 0}},
        RayCase{"Backwards", {0, 0, 0}, {0, 0, -1}, 100, true, nullptr, 0, {}},
        RayCase{"NoDirection", {0, 0, 0}, {0, 0, 0}, 100, true, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastPartsTest, NamesThePartOfACompoundBodyItHits) {
  PhysicsScene s;
  GameObject* root = s->CreateObject("Body");
  root->transform.localPosition = {0, 5, 0};
  for (float x : {-2.0f, 2.0f}) {
    GameObject* part = s->CreateObject(x < 0 ? "Left" : "Right", &root->transform);
    part->transform.localPosition = {x, 0, 0};
    part->AddComponent<BoxCollider>();
  }
  // The body is added after its children's colliders, so it has to take in parts that already
  // exist. Being kinematic, it stays at y = 5 through the step instead of falling.
  root->AddComponent<Rigidbody>()->SetKinematic(true);
  s.Steps(1);
  RaycastHit hit;
  for (const char* name : {"Left", "Right"}) {
    float x = name[0] == 'L' ? -2.0f : 2.0f;
    ASSERT_TRUE(s.world.Raycast({x, 10, 0}, {0, -1, 0}, 20, hit)) << name;
    EXPECT_EQ(hit.collider->gameObject().name, name);
    EXPECT_EQ(hit.collider->attachedRigidbody(), root->GetComponent<Rigidbody>());
  }
  // Switching a part off takes it out of the body at once.
  root->transform.Find("Left")->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  // No step runs between the switch and this cast, so the change cannot wait for the next frame.
  EXPECT_FALSE(s.world.Raycast({-2, 10, 0}, {0, -1, 0}, 20, hit));
  ASSERT_TRUE(s.world.Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Right");
}

TEST(RaycastPartsTest, HitsAConcaveMeshExactly) {
  PhysicsScene s;
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 2, 0}};
  // Four sides around the apex, vertex 4, with no base.
  mesh->indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};  // a low pyramid
  GameObject* hill = s->CreateObject("Hill");
  hill->AddComponent<MeshCollider>()->mesh = mesh;
  RaycastHit hit;
  ASSERT_TRUE(s.world.Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  // Halfway from the apex to the edge at x = 5, the side has dropped from 2 to 1.
  ASSERT_TRUE(s.world.Raycast({2.5f, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST(RaycastPartsTest, AGroundOfKilometresIsHitWhereverTheRayStarts) {
  PhysicsScene s;
  s.Ground(0, 8000);
  RaycastHit hit;
  // The ground reaches 4000 each way, so x up to 3000 and z up to 2100 stay well inside its edges.
  for (float x = -3000; x <= 3000; x += 37.3f) {
    ASSERT_TRUE(s.world.Raycast({x, 0.3f, x * 0.7f}, {0, -1, 0}, 0.5f, hit)) << x;
    ASSERT_NEAR(hit.distance, 0.3f, 1e-4f) << x;
  }
}

}  // namespace
}  // namespace sw
