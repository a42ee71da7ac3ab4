// Trigger and collision callbacks: once per pair when it begins, to both sides, to the collider's
// object and its body's object, and safe against callbacks that destroy things.
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::Listener;
using test::PhysicsScene;

// A body object with its solid collider on a child, as vehicles are built.
struct Dropped {
  Rigidbody* body;
  // Hears through the body's object, while onShell hears through the object that holds the
  // collider. One touch therefore has to raise both counts by one.
  Listener* onBody;
  Listener* onShell;
};

// Collider and Rigidbody sit on different objects, so an event reaches onBody only if it is passed
// up from the shell to the body that owns it. With its origin at y the default box reaches from y
// - 0.5 to y + 0.5.
Dropped DropBody(PhysicsScene& s, const Vec3& at) {
  GameObject* root = s->CreateObject("Body");
  root->transform.localPosition = at;
  GameObject* shell = s->CreateObject("Shell", &root->transform);
  shell->AddComponent<BoxCollider>();
  Dropped d;
  d.body = root->AddComponent<Rigidbody>();
  d.onBody = root->AddComponent<Listener>();
  d.onShell = shell->AddComponent<Listener>();
  return d;
}

// Tagged so that the other side can tell from its callback what it met. The box has no Rigidbody,
// so whatever enters it must bring one.
GameObject* Trigger(PhysicsScene& s, const Vec3& at, const Vec3& size, const char* tag) {
  GameObject* t = s.StaticBox("Trigger", at, size, /*trigger=*/true);
  t->tag = tag;
  return t;
}

TEST(TriggerTest, EntersOncePerPairOnBothSidesAndAgainAfterLeaving) {
  PhysicsScene s;
  s.Ground();
  GameObject* coin = Trigger(s, {0, 3, 0}, {2, 0.5f, 2}, "Coins");
  auto* onCoin = coin->AddComponent<Listener>();
  Dropped d = DropBody(s, {0, 6, 0});
  // Keeps a tag for each call, so the comparison below fails on a repeated callback as well as on
  // a wrong tag.
  std::vector<std::string> heardByBody;
  d.onBody->onTrigger = [&](Listener&, Collider& other) { heardByBody.push_back(other.tag()); };

  s.StepSeconds(2);
  EXPECT_EQ(onCoin->triggers, 1);
  // The other side is the shell's collider, not something on the body's object, even though the
  // body's object is told too.
  EXPECT_EQ(onCoin->lastOther, d.onShell->GetComponent<BoxCollider>());
  EXPECT_EQ(d.onBody->triggers, 1);
  EXPECT_EQ(d.onShell->triggers, 1);
  EXPECT_EQ(heardByBody, std::vector<std::string>{"Coins"});
  // It fell through the trigger onto the ground: triggers never push.
  EXPECT_NEAR(d.body->position().y, 0.5f, 0.01f);

  // Out (it already is) and in again.
  d.body->transform().SetPosition({0, 6, 0});
  // The second fall starts from rest like the first. The pair had already ended: the body rests
  // with its top at y = 1 and the trigger begins at 2.75.
  d.body->SetVelocity({});
  s.StepSeconds(2);
  EXPECT_EQ(onCoin->triggers, 2);
  EXPECT_EQ(d.onBody->triggers, 2);
  EXPECT_EQ(d.onShell->triggers, 2);
}

// The zone fills y 0 to 2. The box starts at 0.5 to 1.5 and settles at 0 to 1, so it overlaps from
// the first step to the last and the pair never begins anew.
TEST(TriggerTest, StayingInsideFiresNothingMore) {
  PhysicsScene s;
  s.Ground();
  auto* onZone = Trigger(s, {0, 1, 0}, {6, 2, 6}, "Zone")->AddComponent<Listener>();
  Dropped d = DropBody(s, {0, 1, 0});
  s.StepSeconds(3);  // lands and rests inside the zone
  EXPECT_EQ(onZone->triggers, 1);
  EXPECT_EQ(d.onBody->triggers, 1);
}

struct OverlapCase {
  const char* name;
  // Runs after the collider and listener are added and before the first step, so the pair is first
  // seen in its final setup.
  std::function<void(PhysicsScene&, GameObject&)> make;  // something overlapping the trigger
  int expected;
};

class TriggerOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// A trigger hears something only when one side has a rigid body: static props placed inside a
// zone never set it off.
TEST_P(TriggerOverlapTest, NeedsABodyOnOneSide) {
  PhysicsScene s;
  auto* onZone = Trigger(s, {0, 0, 0}, {4, 4, 4}, "Zone")->AddComponent<Listener>();
  GameObject* other = s->CreateObject("Other");
  other->AddComponent<BoxCollider>();
  auto* onOther = other->AddComponent<Listener>();
  GetParam().make(s, *other);
  s.Steps(10);
  EXPECT_EQ(onZone->triggers, GetParam().expected);
  EXPECT_EQ(onOther->triggers, GetParam().expected);
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sides, TriggerOverlapTest,
    ::testing::Values(
        OverlapCase{"StaticCollider", [](PhysicsScene&, GameObject&) {}, 0},
        OverlapCase{"KinematicBody",
                    [](PhysicsScene&, GameObject& g) { g.AddComponent<Rigidbody>()->SetKinematic(true); }, 1},
        OverlapCase{"DynamicBody",
                    [](PhysicsScene&, GameObject& g) { g.AddComponent<Rigidbody>()->SetUseGravity(false); },
                    1},
        OverlapCase{"TriggerOnABody",
                    [](PhysicsScene&, GameObject& g) {
                      g.GetComponent<BoxCollider>()->isTrigger = true;
                      // No gravity, and the scene has no ground: the body has to stay in the zone
                      // for all ten steps.
                      g.AddComponent<Rigidbody>()->SetUseGravity(false);
                    },
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollisionTest, LandingFiresOnceWithTheOthersTag) {
  PhysicsScene s;
  GameObject* ground = s.Ground(0, 400, "Ground");
  auto* onGround = ground->AddComponent<Listener>();
  Dropped d = DropBody(s, {0, 3, 0});
  s.StepSeconds(3);
  EXPECT_EQ(d.onBody->collisions, 1);
  EXPECT_EQ(d.onShell->collisions, 1);
  EXPECT_EQ(onGround->collisions, 1);
  const Collision& c = d.onBody->lastCollision;
  ASSERT_NE(c.collider, nullptr);
  EXPECT_EQ(c.tag(), "Ground");
  EXPECT_EQ(c.gameObject, ground);
  // The ground has no body, so only its collider and object are filled in. Seen from the ground's
  // side the same field holds the dropped body, and the normal is reversed.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "from the ground towards the body";
  EXPECT_GT(c.relativeVelocity.y, 5) << "the ground comes up at the falling body";
  EXPECT_NEAR(c.point.y, 0, 0.1f) << "the first touch, while still sinking in";
  EXPECT_EQ(onGround->lastCollision.rigidbody, d.body);
  EXPECT_NEAR(onGround->lastCollision.normal.y, -1, 1e-3f);
}

TEST(CollisionTest, BouncingOffAndLandingAgainFiresAgain) {
  PhysicsScene s;
  s.Ground();
  Dropped d = DropBody(s, {0, 0.5f, 0});
  s.StepSeconds(1);
  ASSERT_EQ(d.onBody->collisions, 1);
  // VelocityChange sets off at 8 m/s whatever the mass. With gravity near 9.8 the flight lasts
  // about 1.6 s, so the 3 s below cover the second landing.
  d.body->AddForce({0, 8, 0}, ForceMode::VelocityChange);
  s.StepSeconds(3);
  EXPECT_EQ(d.onBody->collisions, 2);
}

TEST(CallbackTest, DestroyingTheOtherObjectLeavesTheRestOfTheDeliverySound) {
  PhysicsScene s;
  s.Ground();
  GameObject* coin = Trigger(s, {0, 3, 0}, {6, 0.5f, 2}, "Coins");
  auto* onCoin = coin->AddComponent<Listener>();
  bool heardWhileDestroyed = false;
  // The coin swallows whatever touches it; both bodies enter in the same step.
  onCoin->onTrigger = [&](Listener& self, Collider& other) {
    if (self.gameObject().destroyed()) heardWhileDestroyed = true;
    // The collider belongs to the shell, so the root is destroyed to take the body and both its
    // listeners along. This happens while the other body's events from the same step may still be
    // waiting.
    self.engine().Destroy(&other.gameObject().transform.root()->gameObject());
  };
  Dropped a = DropBody(s, {-2, 6, 0});
  Dropped b = DropBody(s, {2, 6, 0});
  for (Listener* l : {a.onBody, a.onShell, b.onBody, b.onShell})
    l->onTrigger = [&](Listener& self, Collider&) {
      if (self.gameObject().destroyed()) heardWhileDestroyed = true;
    };
  s.StepSeconds(2);
  // Two, because destroying the first body must not swallow the second one's event.
  EXPECT_EQ(onCoin->triggers, 2);
  EXPECT_FALSE(heardWhileDestroyed);
  EXPECT_EQ(s->Find("Body"), nullptr);
  RaycastHit hit;
  // The ray runs from y = 2, below the coin, to y = 0.5, above the ground. Only a body left
  // resting there, with its top at y = 1, could be hit.
  EXPECT_FALSE(s.world.Raycast({-2, 2, 0}, {0, -1, 0}, 1.5f, hit)) << "the bodies left the world";
}

TEST(CallbackTest, DisablingAColliderInACallbackStopsItsOtherPairs) {
  PhysicsScene s;
  s.Ground();
  Trigger(s, {0, 3, 0}, {6, 0.5f, 2}, "A");
  Trigger(s, {0, 3, 3}, {6, 0.5f, 2}, "B");
  // A long shell that enters both triggers in the same step.
  GameObject* root = s->CreateObject("Body");
  // With a length of 5 the shell covers z -1 to 4, over A (-1 to 1) and B (2 to 4). Both lie at
  // the same height, so both pairs begin together.
  root->transform.localPosition = {0, 6, 1.5f};
  auto* shell = root->AddComponent<BoxCollider>();
  shell->size = {1, 1, 5};
  root->AddComponent<Rigidbody>();
  auto* l = root->AddComponent<Listener>();
  l->onTrigger = [&](Listener&, Collider&) { shell->SetEnabled(false); };
  s.StepSeconds(1);
  // Whichever pair is delivered first switches the collider off, and the other must then be
  // dropped. Without that the count would be 2.
  EXPECT_EQ(l->triggers, 1);
}

}  // namespace
}  // namespace sw
