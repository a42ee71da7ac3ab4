// Still colliders merged into one static compound stay themselves to everything that meets them:
// ray casts, wheels, collisions and sweeps name the part (its collider, object and tag), a part
// switched off is gone, and a compound switched off gives its parts back as plain colliders.
#include <cmath>

#include "platform/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace sw {
namespace {

using test::Listener;
using test::PhysicsScene;
using test::TwoWheeler;

struct Course {
  GameObject* root;
  GameObject* road;
  GameObject* grass;
  GameObject* wall;
};

// Under "Merged": a road tile and a grass tile side by side, top at 0, and a wall on the grass.
Course Build(PhysicsScene& s) {
  Course c;
  c.root = s->CreateObject("Merged");
  auto part = [&](const char* name, const char* tag, const Vec3& at, const Vec3& size) {
    GameObject* g = s->CreateObject(name, &c.root->transform);
    g->tag = tag;
    g->transform.localPosition = at;
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  };
  c.road = part("Road", "street", {0, -0.5f, 0}, {20, 1, 40});
  c.grass = part("Grass", "Ground", {20, -0.5f, 0}, {20, 1, 40});
  c.wall = part("Wall", "Obstacle", {20, 0.4f, 10}, {20, 0.8f, 0.3f});
  c.root->AddComponent<StaticCompound>();
  return c;
}

Collider* HitBelow(PhysicsScene& s, const Vec3& at) {
  RaycastHit hit;
  return s.world.Raycast(at + Vec3{0, 20, 0}, {0, -1, 0}, 40, hit) ? hit.collider : nullptr;
}

TEST(StaticCompoundTest, CastsAndWheelsNameThePartTheyMeet) {
  PhysicsScene s;
  Course c = Build(s);
  s.Steps(1);
  EXPECT_EQ(c.root->GetComponent<StaticCompound>()->partCount(), 3u);
  const struct {
    Vec3 at;
    GameObject* part;
  } cases[] = {{{0, 0, 0}, c.road}, {{20, 0, -5}, c.grass}, {{20, 0, 10}, c.wall}, {{60, 0, 0}, nullptr}};
  for (const auto& k : cases) {
    Collider* hit = HitBelow(s, k.at);
    EXPECT_EQ(hit ? &hit->gameObject() : nullptr, k.part) << k.at.x << " " << k.at.z;
    if (hit && k.part) {
      EXPECT_EQ(hit->tag(), k.part->tag);
      EXPECT_EQ(hit->attachedRigidbody(), nullptr);
    }
  }
  // A vehicle resting on the road: both wheels stand on the road's collider.
  TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, -5});
  s.Steps(50);
  for (WheelCollider* w : {v.front, v.rear}) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, c.road->GetComponent<BoxCollider>());
  }
  // Steady steps on it take nothing from the heap.
  const long news = test::AllocationCount();
  const uint64_t blocks = PhysicsAllocationCount();
  s.Steps(100);
  EXPECT_EQ(test::AllocationCount() - news, 0);
  EXPECT_EQ(PhysicsAllocationCount() - blocks, 0u);
}

TEST(StaticCompoundTest, CollisionsAndSweepsNameThePart) {
  PhysicsScene s;
  Course c = Build(s);
  auto* wallHears = c.wall->AddComponent<Listener>();
  auto* grassHears = c.grass->AddComponent<Listener>();
  // A crate dropped on the grass, and a fast one thrown at the wall: 60 m/s moves it 1.2 m a
  // step, further than the two are thick together, so only the sweep stops it there.
  Rigidbody* dropped = s.DynamicBox("Dropped", {25, 1.5f, -10});
  auto* droppedHears = dropped->gameObject().AddComponent<Listener>();
  Rigidbody* thrown = s.DynamicBox("Thrown", {15, 0.5f, 5}, {0.5f, 0.5f, 0.5f});
  thrown->SetUseGravity(false);
  thrown->SetVelocity({0, 0, 60});
  s.Steps(1);
  thrown->SetVelocity({0, 0, 60});
  s.Steps(60);
  EXPECT_GE(droppedHears->collisions, 1);
  EXPECT_EQ(droppedHears->lastCollision.gameObject, c.grass);
  EXPECT_EQ(droppedHears->lastCollision.tag(), "Ground");
  EXPECT_GE(grassHears->collisions, 1);
  EXPECT_LT(thrown->position().z, 10.0f);  // stopped at the wall's near face
  EXPECT_GE(wallHears->collisions, 1);
  EXPECT_EQ(wallHears->lastOther, thrown->gameObject().GetComponent<BoxCollider>());
}

TEST(StaticCompoundTest, PartsLeaveAndComeBack) {
  PhysicsScene s;
  Course c = Build(s);
  s.Steps(1);
  auto* compound = c.root->GetComponent<StaticCompound>();
  // A part switched off is gone from the compound; switched on, it is back.
  c.wall->SetActive(false);
  EXPECT_EQ(HitBelow(s, {20, 0, 10}), c.grass->GetComponent<BoxCollider>());
  c.wall->SetActive(true);
  EXPECT_EQ(HitBelow(s, {20, 0, 10}), c.wall->GetComponent<BoxCollider>());
  EXPECT_EQ(compound->partCount(), 3u);
  // A part moved and told so is where it now is.
  c.wall->transform.localPosition = {0, 0.4f, 10};
  c.wall->GetComponent<BoxCollider>()->ShapeChanged();
  EXPECT_EQ(HitBelow(s, {0, 0, 10}), c.wall->GetComponent<BoxCollider>());
  EXPECT_EQ(HitBelow(s, {20, 0, 10}), c.grass->GetComponent<BoxCollider>());
  // The compound switched off: its parts are static colliders of their own, still there.
  compound->SetEnabled(false);
  EXPECT_EQ(compound->partCount(), 0u);
  EXPECT_EQ(HitBelow(s, {0, 0, 0}), c.road->GetComponent<BoxCollider>());
  EXPECT_EQ(HitBelow(s, {0, 0, 10}), c.wall->GetComponent<BoxCollider>());
  compound->SetEnabled(true);
  EXPECT_EQ(HitBelow(s, {20, 0, -5}), c.grass->GetComponent<BoxCollider>());
  EXPECT_EQ(compound->partCount(), 3u);
  // Destroyed with its parts, nothing is left to hit.
  s->Destroy(c.root);
  s.Steps(1);
  EXPECT_EQ(HitBelow(s, {0, 0, 0}), nullptr);
}

// Coins: sphere triggers under a trigger compound, each entered on its own and switched off when
// entered, as a collected coin is. The solid compound beside them takes none of them.
TEST(StaticCompoundTest, TriggerPartsAreEnteredOneByOne) {
  PhysicsScene s;
  Course c = Build(s);
  GameObject* coins = s->CreateObject("Coins");
  Listener* heard[3];
  for (int i = 0; i < 3; ++i) {
    GameObject* coin = s->CreateObject("Coin", &coins->transform);
    coin->tag = "Coins";
    coin->transform.localPosition = {0, 1, static_cast<float>(i) * 4};
    auto* sphere = coin->AddComponent<SphereCollider>();
    sphere->radius = 0.75f;
    sphere->isTrigger = true;
    heard[i] = coin->AddComponent<Listener>();
  }
  coins->AddComponent<StaticCompound>()->triggers = true;
  Rigidbody* runner = s.DynamicBox("Runner", {0, 1, -3}, {0.5f, 0.5f, 0.5f});
  runner->SetUseGravity(false);
  auto* collector = runner->gameObject().AddComponent<Listener>();
  collector->onTrigger = [](Listener&, Collider& coin) { coin.gameObject().SetActive(false); };
  s.Steps(1);
  EXPECT_EQ(coins->GetComponent<StaticCompound>()->partCount(), 3u);
  EXPECT_EQ(c.root->GetComponent<StaticCompound>()->partCount(), 3u);
  runner->SetVelocity({0, 0, 5});
  s.StepSeconds(3);
  EXPECT_EQ(collector->triggers, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(heard[i]->triggers, 1) << i;
    EXPECT_EQ(heard[i]->lastOther, runner->gameObject().GetComponent<BoxCollider>()) << i;
    EXPECT_FALSE(heard[i]->gameObject().activeSelf()) << i;
  }
  EXPECT_EQ(coins->GetComponent<StaticCompound>()->partCount(), 0u);
  // Triggers are no ground: a cast passes through them.
  heard[1]->gameObject().SetActive(true);
  EXPECT_EQ(HitBelow(s, {0, 0, 4}), c.road->GetComponent<BoxCollider>());
}

}  // namespace
}  // namespace sw
