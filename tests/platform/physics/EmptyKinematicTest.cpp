// A kinematic body with no collider of its own (a rider's part before a crash) sleeps: nothing
// can meet it. When a collider is switched on it wakes where it is, and the velocity it pushes
// with is that of its move in the step, not of everything it moved while asleep.
#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;

TEST(EmptyKinematicTest, SleepsWithoutCollidersAndWakesWithTheVelocityOfItsMove) {
  PhysicsScene s;
  s.Ground(0);
  GameObject* go = s->CreateObject("Part");
  go->transform.localPosition = {-20, 0.5f, 0};
  auto* body = go->AddComponent<Rigidbody>();
  body->SetKinematic(true);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetEnabled(false);
  Rigidbody* crate = s.DynamicBox("Crate", {2, 0.5f, 0});
  s.Steps(30);
  // Moved 0.1 m a step for 190 steps while it had nothing to collide with: 19 m.
  for (int i = 0; i < 190; ++i) {
    body->MovePosition(go->transform.position() + Vec3{0.1f, 0, 0});
    s.Steps(1);
  }
  EXPECT_NEAR(go->transform.position().x, -1, 1e-3f);
  box->SetEnabled(true);
  body->MovePosition(go->transform.position() + Vec3{0.1f, 0, 0});
  s.Steps(1);
  EXPECT_NEAR(body->velocity().x, 5, 0.5f);  // 0.1 m in 0.02 s, not 19 m
  for (int i = 0; i < 40; ++i) {
    body->MovePosition(go->transform.position() + Vec3{0.1f, 0, 0});
    s.Steps(1);
  }
  // It pushed the crate along at about its own speed, not thrown at hundreds of metres a second.
  EXPECT_GT(crate->position().x, 3.0f);
  EXPECT_LT(crate->velocity().Length(), 10.0f);
}

}  // namespace
}  // namespace sw
