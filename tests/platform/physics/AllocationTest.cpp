// Steady physics steps ask the heap for nothing, with static obstacles moving too: counted with a
// replaced operator new (this program's own allocations) and with the physics library's count of
// Bullet's.

#include <cmath>

#include "support/AllocationCounter.h"
#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;
using test::TwoWheeler;

// Counts what it hears without allocating.
class Tally : public Component {
  SW_COMPONENT(Tally)
 public:
  int heard = 0;
  void OnTriggerEnter(Collider&) override { ++heard; }
  void OnCollisionEnter(const Collision&) override { ++heard; }
};

// Keeps the vehicle circling at walking pace on the tiles.
class Governor : public Component {
  SW_COMPONENT(Governor)
 public:
  WheelCollider* rear = nullptr;
  void FixedUpdate() override {
    rear->motorTorque = GetComponent<Rigidbody>()->velocity().Length() < 5 ? 1500.0f : 0.0f;
  }
};

// Moves its static object every step, as the courses' obstacles do: turning, bobbing, pulsing.
class Animate : public Component {
  SW_COMPONENT(Animate)
 public:
  Vec3 turn;        // degrees a step
  float bob = 0;    // metres up and down
  float pulse = 0;  // share of the scale
  void Start() override { base = transform().localPosition; }
  void FixedUpdate() override {
    float wave = std::sin(0.1f * static_cast<float>(++steps));
    transform().Rotate(turn);
    transform().localPosition = base + Vec3(0, bob * wave, 0);
    if (pulse != 0) transform().localScale = Vec3::One() * (1 + pulse * wave);
  }

 private:
  Vec3 base;
  int steps = 0;
};

TEST(AllocationTest, StepsAndEventsAllocateNothingAfterWarmUp) {
  PhysicsScene s;
  for (int i = 0; i < 50; ++i)
    s.StaticBox("Tile", {static_cast<float>(i % 10) * 8 - 40, -0.5f, static_cast<float>(i / 10) * 8 - 20},
                {8, 1, 8});
  TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, 0});
  v.body->gameObject().AddComponent<Governor>()->rear = v.rear;
  v.front->steerAngle = 12;
  v.body->gameObject().AddComponent<Tally>();
  // A box that falls through a trigger onto the tiles and is put back up every 40 steps.
  GameObject* zone = s.StaticBox("Zone", {20, 2, 8}, {3, 1, 3}, true);
  auto* tally = zone->AddComponent<Tally>();
  zone->AddComponent<Animate>()->bob = 0.2f;  // a moving trigger, still heard once per drop
  // Obstacles that move every step, away from the vehicle: a spinning bar, a pulsing block and a
  // lift carrying a crate.
  s.StaticBox("Bar", {-30, 0.5f, -15}, {6, 0.4f, 0.4f})->AddComponent<Animate>()->turn = {0, 3, 0};
  s.StaticBox("Block", {-30, 0.5f, 5}, Vec3::One())->AddComponent<Animate>()->pulse = 0.3f;
  s.StaticBox("Lift", {-20, 0.5f, -10}, {3, 0.5f, 3})->AddComponent<Animate>()->bob = 0.3f;
  s.DynamicBox("Crate", {-20, 1.25f, -10});
  Rigidbody* box = s.DynamicBox("Box", {20, 5, 8});
  box->gameObject().AddComponent<Tally>();
  // A ball thrown at a thin wall at 60 m/s every 40 steps: swept, stopped, heard.
  s.StaticBox("Wall", {-35, 1, -5}, {4, 2, 0.3f});
  GameObject* ballObject = s->CreateObject("Ball");
  ballObject->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* ball = ballObject->AddComponent<Rigidbody>();
  ball->SetUseGravity(false);
  ballObject->AddComponent<Tally>();

  auto cycle = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      if (i % 40 == 0) {
        box->transform().SetPosition({20, 5, 8});
        box->SetVelocity({});
        ball->transform().SetPosition({-35, 1, -15});
        ball->SetVelocity({0, 0, 60});
      }
      s.Steps(1);
    }
  };
  cycle(400);  // warm-up: every pair has been seen, every buffer has grown
  long news = test::AllocationCount();
  uint64_t bullet = PhysicsAllocationCount();
  int heard = tally->heard;
  cycle(400);
  EXPECT_EQ(test::AllocationCount() - news, 0);
  EXPECT_EQ(PhysicsAllocationCount() - bullet, 0u);
  EXPECT_EQ(tally->heard - heard, 10) << "the zone should hear the box once per drop";
  EXPECT_GT(s.world.followedMoves(), 0u);
  WheelHit hit;
  EXPECT_TRUE(v.rear->GetGroundHit(hit));
}

}  // namespace
}  // namespace sw
