// Static colliders (no rigid body) whose transforms move, as the courses' spinning and swinging
// obstacles do: they push what they meet with the velocity of their move, triggers on them still
// report each pair once, colliders on moved children follow, and still ones cost nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::Listener;
using test::PhysicsScene;
using test::TwoWheeler;

Vec3 Flat(const Vec3& v) { return {v.x, 0, v.z}; }

// ---------------------------------------------------------------- pushing

struct PushScene {
  GameObject* mover;
  Rigidbody* body;
};

struct PushCase {
  const char* name;
  std::function<PushScene(PhysicsScene&)> build;  // the body at rest (asleep) on something still
  std::function<void(Transform&)> move;           // one step's move, as an obstacle script does it
  int steps;
  std::function<void(const Transform& mover, const Rigidbody& body, const Vec3& midVelocity)> check;
};

class PushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushTest, PushesWithTheVelocityOfItsMove) {
  PhysicsScene s;
  PushScene scene = GetParam().build(s);
  s.StepSeconds(3);  // long enough for the body to fall asleep
  Vec3 mid;
  for (int i = 0; i < GetParam().steps; ++i) {
    GetParam().move(scene.mover->transform);
    s.Steps(1);
    if (i == GetParam().steps / 2) mid = scene.body->velocity();
  }
  GetParam().check(scene.mover->transform, *scene.body, mid);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, PushTest,
    ::testing::Values(
        // 2 m/s sideways into a box resting on the ground.
        PushCase{"SidewaysPusher",
                 [](PhysicsScene& s) {
                   s.Ground();
                   return PushScene{s.StaticBox("Pusher", {-1.6f, 0.5f, 0}, Vec3::One()),
                                    s.DynamicBox("Box", {0, 0.5f, 0})};
                 },
                 [](Transform& t) { t.localPosition.x += 0.04f; }, 60,
                 [](const Transform& mover, const Rigidbody& box, const Vec3& mid) {
                   EXPECT_NEAR(mid.x, 2, 0.3f) << "carried along at the pusher's speed";
                   EXPECT_GT(box.position().x - mover.position().x, 0.95f) << "never inside the pusher";
                   EXPECT_NEAR(box.position().z, 0, 0.05f);
                 }},
        // A lift under a crate, 1 m/s up for 2 m; the lift is the only ground.
        PushCase{"RisingPlatform",
                 [](PhysicsScene& s) {
                   return PushScene{s.StaticBox("Lift", {0, -0.25f, 0}, {4, 0.5f, 4}),
                                    s.DynamicBox("Crate", {0, 0.5f, 0})};
                 },
                 [](Transform& t) { t.localPosition.y += 0.02f; }, 100,
                 [](const Transform& lift, const Rigidbody& crate, const Vec3& mid) {
                   EXPECT_NEAR(mid.y, 1, 0.1f) << "rising with the lift";
                   EXPECT_NEAR(crate.position().y - lift.position().y, 0.75f, 0.02f) << "resting on its top";
                   EXPECT_LT(Flat(crate.position()).Length(), 0.05f);
                 }},
        // A bar 6 m long turning 3 degrees a step about its centre (MoverRotator's way), a ball
        // resting 2 m from the pivot in its path: at 2 m the bar sweeps by at 5.2 m/s.
        PushCase{"SpinningBar",
                 [](PhysicsScene& s) {
                   s.Ground();
                   GameObject* bar = s.StaticBox("Bar", {0, 0.5f, 0}, {6, 0.4f, 0.4f});
                   GameObject* ball = s->CreateObject("Ball");
                   ball->transform.localPosition = {0, 0.5f, 2};
                   ball->AddComponent<SphereCollider>()->radius = 0.5f;
                   return PushScene{bar, ball->AddComponent<Rigidbody>()};
                 },
                 [](Transform& t) { t.Rotate({0, 3, 0}); }, 60,
                 [](const Transform&, const Rigidbody& ball, const Vec3&) {
                   Vec3 moved = Flat(ball.position() - Vec3(0, 0.5f, 2));
                   EXPECT_GT(moved.Length(), 1.0f) << "knocked away, not passed through";
                   EXPECT_GT(Flat(ball.velocity()).Length(), 1.0f);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovingStaticTest, AJumpIsAPlacementNotAMotion) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* box = s.DynamicBox("Box", {0, 0.5f, 0});
  GameObject* wall = s.StaticBox("Wall", {-20, 0.5f, 0}, Vec3::One());
  s.StepSeconds(1);
  // Put down just overlapping the box: 19 m in a step would be a push of 950 m/s.
  wall->transform.localPosition.x = -0.9f;
  s.Steps(1);
  EXPECT_LT(box->velocity().Length(), 3.0f);
  s.StepSeconds(1);
  EXPECT_LT(std::fabs(box->position().x), 0.5f);
}

// ---------------------------------------------------------------- the wheels on a moving platform

struct RideCase {
  const char* name;
  Vec3 velocity;  // of the platform
};

class RideTest : public ::testing::TestWithParam<RideCase> {};

TEST_P(RideTest, AVehicleRidesAPlatformThatMovesUnderIt) {
  PhysicsScene s;
  GameObject* platform = s.StaticBox("Platform", {0, -0.5f, 0}, {30, 1, 30});
  TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, 0});
  s.StepSeconds(2);
  Vec3 onPlatform = v.body->position() - platform->transform.position();
  // Up to speed over half a second, within what the tyres can hold, then steady.
  for (int i = 0; i < 100; ++i) {
    float ramp = std::min(1.0f, static_cast<float>(i + 1) / 25.0f);
    platform->transform.localPosition =
        platform->transform.localPosition + GetParam().velocity * (ramp * Time::kFixedDeltaTime);
    s.Steps(1);
  }
  Vec3 drift = v.body->position() - platform->transform.position() - onPlatform;
  EXPECT_LT(drift.Length(), 0.15f) << "it should stay where it stood on the platform";
  EXPECT_LT((v.velocity() - GetParam().velocity).Length(), 0.15f);
  EXPECT_TRUE(v.front->isGrounded());
  EXPECT_TRUE(v.rear->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Directions, RideTest,
                         ::testing::Values(RideCase{"Sideways", {2, 0, 0}}, RideCase{"Up", {0, 0.5f, 0}},
                                           RideCase{"Down", {0, -0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- moving triggers

struct TriggerCase {
  const char* name;
  // The trigger, and what to move each step to take it across the body and beyond: the trigger
  // itself, or the object it sits on.
  std::function<std::pair<GameObject*, Transform*>(PhysicsScene&)> build;
};

class MovingTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(MovingTriggerTest, EntersOncePerPassOverASleepingBody) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* box = s.DynamicBox("Box", {0, 0.5f, 0});
  auto* onBox = box->gameObject().AddComponent<Listener>();
  auto [trigger, moved] = GetParam().build(s);
  auto* onTrigger = trigger->AddComponent<Listener>();
  s.StepSeconds(3);  // the box asleep, the trigger far off
  ASSERT_EQ(onTrigger->triggers, 0);

  // Across and past the box while spinning 10 degrees and bobbing each step, then back again.
  int step = 0;
  auto pass = [&](float dx) {
    for (int i = 0; i < 80; ++i, ++step) {
      moved->localPosition.x += dx;
      moved->localPosition.y = 0.5f + 0.2f * std::sin(0.3f * static_cast<float>(step));
      moved->Rotate({0, 10, 0});
      s.Steps(1);
    }
  };
  pass(0.1f);
  EXPECT_EQ(onTrigger->triggers, 1);
  EXPECT_EQ(onBox->triggers, 1);
  EXPECT_EQ(onTrigger->lastOther, box->GetComponent<BoxCollider>());
  pass(-0.1f);
  EXPECT_EQ(onTrigger->triggers, 2);
  EXPECT_EQ(onBox->triggers, 2);
  EXPECT_EQ(onBox->collisions, 1) << "only its landing: triggers never push";
  EXPECT_LT(Flat(box->position()).Length(), 0.01f);
}

// Shapes that look the same whichever way they turn about y, so that spinning alone never takes
// them off the box and back.
INSTANTIATE_TEST_SUITE_P(
    Triggers, MovingTriggerTest,
    ::testing::Values(TriggerCase{"SpinningBobbingCoin",
                                  [](PhysicsScene& s) {
                                    GameObject* coin = s->CreateObject("Coin");
                                    coin->transform.localPosition = {-4, 0.5f, 0};
                                    auto* ball = coin->AddComponent<SphereCollider>();
                                    ball->radius = 0.4f;
                                    ball->isTrigger = true;
                                    return std::pair{coin, &coin->transform};
                                  }},
                      TriggerCase{"CheckpointOnAMovingObject",
                                  [](PhysicsScene& s) {
                                    GameObject* mover = s->CreateObject("Mover");
                                    mover->transform.localPosition = {-4, 0.5f, 0};
                                    GameObject* gate = s->CreateObject("Checkpoint", &mover->transform);
                                    auto* post = gate->AddComponent<CapsuleCollider>();
                                    post->radius = 0.3f;
                                    post->height = 1;
                                    post->isTrigger = true;
                                    return std::pair{gate, &mover->transform};
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovingTriggerTest, GrowingAndShrinkingAroundABodyEntersOnce) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* box = s.DynamicBox("Box", {0, 0.5f, 0});
  GameObject* zone = s.StaticBox("Zone", {0, 0.5f, 0}, {2, 2, 2}, true);
  auto* onZone = zone->AddComponent<Listener>();
  for (int i = 0; i < 50; ++i) {
    zone->transform.localScale = Vec3::One() * (1 + 0.4f * std::sin(0.3f * static_cast<float>(i)));
    s.Steps(1);
  }
  EXPECT_EQ(onZone->triggers, 1) << "the same pair all along";
  // Shrunk off the box, the pair ends; grown back, it begins again.
  zone->transform.localScale = Vec3::One() * 0.1f;
  zone->transform.localPosition.y = 2;
  s.Steps(2);
  zone->transform.localScale = Vec3::One();
  zone->transform.localPosition.y = 0.5f;
  s.Steps(2);
  EXPECT_EQ(onZone->triggers, 2);
  EXPECT_NEAR(box->position().y, 0.5f, 0.01f);
}

// ---------------------------------------------------------------- following the hierarchy

enum class Parent { None, Kinematic, Floating };

struct FollowCase {
  const char* name;
  Parent parent;
  bool trigger;
  std::function<void(Transform& parent, Transform& child)> change;
  std::vector<std::pair<float, bool>> probes;  // x of a ray cast straight down, and whether it hits
};

class FollowTest : public ::testing::TestWithParam<FollowCase> {};

// A unit box 1.5 m along x from its parent, the parent at the origin; after the change, rays down
// find the box where the change put it, and only there.
TEST_P(FollowTest, AColliderIsWhereItsTransformIsAtTheNextStep) {
  const FollowCase& c = GetParam();
  PhysicsScene s;
  GameObject* parent = s->CreateObject("Parent");
  if (c.parent != Parent::None) {
    auto* rb = parent->AddComponent<Rigidbody>();
    rb->SetKinematic(c.parent == Parent::Kinematic);
    rb->SetUseGravity(false);
  }
  GameObject* child = s->CreateObject("Child", &parent->transform);
  child->transform.localPosition = {1.5f, 0, 0};
  auto* box = child->AddComponent<BoxCollider>();
  box->isTrigger = c.trigger;
  s.Steps(2);
  c.change(parent->transform, child->transform);
  s.Steps(1);
  for (const auto& [x, hits] : c.probes) {
    RaycastHit hit;
    bool got = s.world.Raycast({x, 5, 0}, {0, -1, 0}, 10, hit, /*hitTriggers=*/true);
    EXPECT_EQ(got, hits) << "ray at x = " << x;
    if (got && hits) {
      EXPECT_EQ(hit.collider, box);
      EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f) << "ray at x = " << x;
    }
  }
}

void MoveChild(Transform&, Transform& child) { child.localPosition = {4, 0, 0}; }
void ScaleChild(Transform&, Transform& child) { child.localScale = {6, 1, 1}; }  // x from -1.5 to 4.5

INSTANTIATE_TEST_SUITE_P(
    Changes, FollowTest,
    ::testing::Values(
        FollowCase{"StaticChildMoved", Parent::None, false, MoveChild, {{4, true}, {1.5f, false}}},
        FollowCase{"StaticParentMoved", Parent::None, false,
                   [](Transform& p, Transform&) { p.localPosition = {2.5f, 0, 0}; },
                   {{4, true}, {1.5f, false}}},
        FollowCase{"StaticParentTurned", Parent::None, false,
                   [](Transform& p, Transform&) { p.localRotation = Quat::Euler(0, 180, 0); },
                   {{-1.5f, true}, {1.5f, false}}},
        FollowCase{"StaticParentScaled", Parent::None, false,
                   [](Transform& p, Transform&) { p.localScale = {2, 1, 1}; },  // x from 2 to 4
                   {{3.5f, true}, {1.2f, false}}},
        FollowCase{"StaticChildScaled", Parent::None, false, ScaleChild, {{4.3f, true}, {-1.3f, true}}},
        FollowCase{"StaticTriggerMoved", Parent::None, true, MoveChild, {{4, true}, {1.5f, false}}},
        FollowCase{"ReparentedToAMovedParent", Parent::None, false,
                   [](Transform&, Transform& child) {
                     GameObject* other = child.gameObject().engine().CreateObject("Other");
                     other->transform.localPosition = {0, 0, 0};
                     child.SetParent(&other->transform, false);
                     other->transform.localPosition = {-3, 0, 0};
                   },
                   {{-1.5f, true}, {1.5f, false}}},
        FollowCase{"KinematicBodysChildMoved", Parent::Kinematic, false, MoveChild, {{4, true}, {1.5f, false}}},
        FollowCase{"FloatingBodysChildMoved", Parent::Floating, false, MoveChild, {{4, true}, {1.5f, false}}},
        FollowCase{"FloatingBodysChildScaled", Parent::Floating, false, ScaleChild,
                   {{4.3f, true}, {-1.3f, true}}},
        FollowCase{"TriggerOnABodyMoved", Parent::Kinematic, true, MoveChild, {{4, true}, {1.5f, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HierarchyTest, AColliderReparentedUnderABodyBecomesPartOfIt) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* body = s.DynamicBox("Body", {0, 3, 0});
  body->SetConstraints(RigidbodyConstraints::FreezeRotation);
  // A plate a metre below the box and off to the side: as part of the body it lands first and
  // holds the box up; a static collider that only followed its transform would go into the
  // ground with the box.
  GameObject* plate = s.StaticBox("Plate", {2, 2, 0}, {1, 0.2f, 1});
  s.Steps(2);
  plate->transform.SetParent(&body->transform());
  s.StepSeconds(3);
  EXPECT_NEAR(plate->transform.position().y, 0.1f, 0.02f) << "resting on the ground";
  EXPECT_NEAR(body->position().y, 1.1f, 0.02f) << "the box held up by the plate";
}

TEST(HierarchyTest, AnOldParentDestroyedBeforeTheStepIsNeverTouched) {
  PhysicsScene s;
  GameObject* oldParent = s->CreateObject("Old");
  GameObject* piece = s.StaticBox("Piece", {0, 0, 0}, Vec3::One());
  piece->transform.SetParent(&oldParent->transform);
  GameObject* newParent = s->CreateObject("New");
  newParent->transform.localPosition = {3, 0, 0};
  s.Steps(2);
  piece->transform.SetParent(&newParent->transform, false);  // now at x = 3
  s->Destroy(oldParent);
  s.Steps(2);  // the old parent is freed at the end of the first frame
  RaycastHit hit;
  ASSERT_TRUE(s.world.Raycast({3, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(&hit.collider->gameObject(), piece);
  EXPECT_FALSE(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

// ---------------------------------------------------------------- the cost of still colliders

TEST(StillColliderTest, AreNotPlacedAgain) {
  PhysicsScene s;
  s.Ground();
  GameObject* course = s->CreateObject("Course");
  for (int i = 0; i < 200; ++i) {
    GameObject* piece = s->CreateObject("Piece", i % 2 ? &course->transform : nullptr);
    piece->transform.localPosition = {static_cast<float>(i % 20) * 3 - 30, 0.5f, static_cast<float>(i / 20) * 3};
    piece->AddComponent<BoxCollider>();
  }
  // A body falling and landing, with a collider on a child: the body moves, its part does not.
  Rigidbody* body = s.DynamicBox("Body", {0, 4, -6});
  GameObject* foot = s->CreateObject("Foot", &body->transform());
  foot->transform.localPosition = {0, -0.6f, 0};
  foot->AddComponent<SphereCollider>()->radius = 0.2f;
  GameObject* mover = s.StaticBox("Mover", {0, 0.5f, -20}, Vec3::One());
  s.Steps(1);
  const uint64_t joined = s.world.followedMoves();
  s.StepSeconds(2);
  EXPECT_EQ(s.world.followedMoves(), joined);
  EXPECT_LT(body->position().y, 1.5f) << "the body should have fallen";

  for (int i = 0; i < 10; ++i) {
    mover->transform.localPosition.x += 0.1f;
    s.Steps(1);
  }
  EXPECT_EQ(s.world.followedMoves(), joined + 10) << "one placement per step it moved";
  s.StepSeconds(1);
  EXPECT_EQ(s.world.followedMoves(), joined + 10);

  course->transform.localPosition.y = 1;  // moves its hundred children
  s.Steps(2);
  EXPECT_EQ(s.world.followedMoves(), joined + 110);
}

}  // namespace
}  // namespace sw
