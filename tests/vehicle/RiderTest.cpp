// The rider on a real vehicle: its build, the crash countdown and recovery, the animator's
// values, and which limbs the IK pass pins.
#include <gtest/gtest.h>

#include <memory>

#include "core/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "vehicle/BikeAnimation.h"
#include "vehicle/BikeControl.h"
#include "vehicle/RiderBuilder.h"
#include "vehicle/VehicleBuilder.h"
#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

// A vehicle from the catalogue with its rider, on a road, with real physics.
class RiderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physics = std::make_unique<PhysicsWorld>(*e);
    e->SetFixedStepSystem(physics.get());
    e->RegisterScene("InGame", [this](Engine& en) {
      GameObject* road = en.CreateObject("Road");
      road->tag = "street";
      road->AddComponent<BoxCollider>()->size = {200, 1, 200};
      road->transform.localPosition = {0, -0.5f, 0};
      car = VehicleBuilder::Build(en, test::CatalogueEntry(1, 1), {}, errors);
      // The vehicle builder may seat the rider itself; otherwise seat one here.
      auto* existing = car.root->GetComponentInChildren<BikeAnimation>(true);
      player = existing ? &existing->gameObject() : BuildRider(en, *car.root, *car.mainBody, errors);
    });
    ASSERT_TRUE(e->LoadSceneNow("InGame"));
    ASSERT_TRUE(errors.empty()) << errors[0];
    rider = player->GetComponent<BikeAnimation>();
    animator = player->GetComponent<Animator>();
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(animator, nullptr);
    e.Seconds(1);  // settle on the road
  }
  void TearDown() override {
    physics.reset();  // the world goes first; the objects then simply leave it
    e.engine.reset();
  }
  BikeControl& bike() { return *car.control; }
  Transform& P() { return player->transform; }

  // What the course referee does on an obstacle hit.
  void Crash() {
    P().SetParent(nullptr);
    animator->SetEnabled(false);
    bike().crash = true;
    rider->timer = rider->RestTime;
  }

  test::TestEngine e;
  std::unique_ptr<PhysicsWorld> physics;
  VehicleParts car;
  std::vector<std::string> errors;
  GameObject* player = nullptr;
  BikeAnimation* rider = nullptr;
  Animator* animator = nullptr;
};

TEST_F(RiderTest, BuildSeatsARiderWithAFrozenRagdollOnMainBody) {
  EXPECT_EQ(BikeAnimation::instance, rider);
  EXPECT_EQ(rider->BikeScript, &bike());
  EXPECT_EQ(rider->bikeRigidbody, car.body);
  EXPECT_EQ(rider->myBike, &car.root->transform);
  EXPECT_EQ(rider->player, &P());
  ASSERT_NE(rider->crashSound, nullptr);
  EXPECT_EQ(P().parent(), car.mainBody);
  for (Transform* grip : {rider->IKPoints.leftHand, rider->IKPoints.rightHand, rider->IKPoints.leftFoot,
                          rider->IKPoints.rightFoot}) {
    ASSERT_NE(grip, nullptr);
    for (const Transform* t = grip; t; t = t->parent()) EXPECT_NE(t, &P()) << "grips sit on the vehicle";
  }
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  player->GetComponentsInChildren(bodies);
  player->GetComponentsInChildren(colliders);
  EXPECT_GE(bodies.size(), 6u);  // torso, head, two arms, two legs
  EXPECT_EQ(bodies.size(), colliders.size());
  for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic());
  for (Collider* c : colliders) EXPECT_FALSE(c->enabled());
}

TEST_F(RiderTest, LettingTheRagdollGoDropsTheDetachedRiderAndFreezingHoldsIt) {
  bike().SetEnabled(false);
  Crash();
  // Thrown clear of the vehicle: seated, the rider is inside the cabin's collider.
  P().SetPosition(P().position() + car.root->transform.right() * 3.0f);
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  player->GetComponentsInChildren(bodies);
  player->GetComponentsInChildren(colliders);
  rider->DisableRagdoll(true);
  for (Rigidbody* b : bodies) EXPECT_FALSE(b->isKinematic());
  for (Collider* c : colliders) EXPECT_TRUE(c->enabled());
  Transform& torso = *P().Find("Torso");
  const float high = torso.position().y;
  e.Seconds(0.5);
  EXPECT_LT(torso.position().y, high - 0.2f);  // falling
  rider->DisableRagdoll(false);
  for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic());
  for (Collider* c : colliders) EXPECT_FALSE(c->enabled());
  const Vec3 held = torso.position();
  e.Seconds(0.5);
  EXPECT_EQ(torso.position(), held);
}

// The part lists are kept between calls: a part added under the rider later is still reached, and
// one destroyed is no longer touched.
TEST_F(RiderTest, PartsAddedOrRemovedAfterSetUpAreFoundOnTheNextCall) {
  rider->DisableRagdoll(false);
  GameObject* prop = e->CreateObject("Prop", P().Find("Torso"));
  auto* body = prop->AddComponent<Rigidbody>();
  auto* box = prop->AddComponent<BoxCollider>();
  e.Seconds(0.1);  // the rider's frame freezes the new part too
  EXPECT_TRUE(body->isKinematic());
  EXPECT_FALSE(box->enabled());
  rider->DisableRagdoll(true);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(box->enabled());
  e->Destroy(prop);
  e.Seconds(0.1);  // gone: the next calls leave it out
  rider->DisableRagdoll(true);
  rider->DisableRagdoll(false);
  std::vector<Rigidbody*> bodies;
  player->GetComponentsInChildren(bodies);
  for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic());
}

TEST_F(RiderTest, CrashedRiderLiesStillForTheRestTimeThenClimbsBackAndRightsTheVehicle) {
  // Isolate the recovery push: no gravity, no drive step, nothing to touch.
  bike().SetEnabled(false);
  car.body->SetUseGravity(false);
  car.body->MovePosition({0, 20, 0});
  car.body->MoveRotation(Quat::Euler(0, 30, 40));  // on its side, heading 30
  car.body->SetVelocity({});
  car.body->SetAngularVelocity({});
  e.Frames(2);

  Crash();
  const Vec3 fell = P().position();
  animator->SetFloat("speed", 123);  // a value nothing should overwrite while the rider lies
  bike().speed = 80;
  bike().currentGear = 1;
  bike().Backward = false;
  const float mass = car.body->mass();

  ASSERT_TRUE(bike().crash);
  double lying = 0;
  while (rider->timer > 0 && lying < 10) {
    e.Frames(1);
    lying += 1.0 / 60;
    if (rider->timer > 0) {
      ASSERT_EQ(P().parent(), nullptr);
      ASSERT_EQ(P().position(), fell);
      ASSERT_EQ(animator->GetFloat("speed"), 123.0f);
      ASSERT_FALSE(animator->enabled());
      ASSERT_TRUE(bike().crash);
    }
  }
  EXPECT_NEAR(lying, 5.0, 1.5 / 60);
  // the first frame after: back on the body at the rest pose, crash cleared, animator fed again
  EXPECT_EQ(P().parent(), car.mainBody);
  EXPECT_EQ(P().localPosition, rider->myPosition);
  EXPECT_EQ(P().localRotation, rider->myRotation);
  EXPECT_FALSE(bike().crash);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->GetFloat("speed"), 80.0f);

  // the push and the turn land in the next physics step, once
  const float pushed = BikeAnimation::kRecoveryPush * Time::kFixedDeltaTime / mass;
  EXPECT_EQ(car.body->velocity().y, 0.0f);
  const double step = e->time().fixedTime();
  while (e->time().fixedTime() == step) e.Frames(1);
  EXPECT_NEAR(car.body->velocity().y, pushed, pushed * 0.02f);
  EXPECT_NEAR(car.root->transform.up().y, 1.0f, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(car.root->transform.eulerAngles().y, 30), 0, 0.1f);
  e.Seconds(0.5);
  EXPECT_NEAR(car.body->velocity().y, pushed, pushed * 0.02f);  // no second push
}

// The frozen ragdoll rides along without touching anything: the vehicle drives as it would alone.
TEST(RiderRide, SeatedRiderDoesNotChangeHowTheVehicleDrives) {
  auto run = [](bool withRider) {
    test::VehicleWorld w(test::CatalogueEntry(1, 1), {}, [&](Engine& en, bool built) {
      if (!built || !withRider) return;
      GameObject* root = en.FindWithTag("Player");
      std::vector<std::string> errors;
      if (root && !root->GetComponentInChildren<BikeAnimation>(true))
        BuildRider(en, *root, *root->transform.Find("MainBody"), errors);
      EXPECT_TRUE(errors.empty());
    });
    EXPECT_EQ(w.car.root->GetComponentInChildren<BikeAnimation>() != nullptr, withRider);
    w.Throttle(1);
    w.Seconds(6);
    return std::pair{w.bike().speed, w.root().position()};
  };
  auto [aloneSpeed, alonePos] = run(false);
  auto [riddenSpeed, riddenPos] = run(true);
  EXPECT_GT(aloneSpeed, 5.0f);  // it does drive
  EXPECT_NEAR(riddenSpeed, aloneSpeed, aloneSpeed * 0.01f);
  EXPECT_NEAR((riddenPos - alonePos).Length(), 0.0f, 0.5f);
}

struct IKCase {
  const char* name;
  bool ikActive;
  float speed;
  int gear;
  bool backward;
  float animatorSpeed;
  bool leftHand, rightHand, leftFoot, rightFoot;  // pinned to their grips
};

class RiderIKTest : public RiderTest, public ::testing::WithParamInterface<IKCase> {};

TEST_P(RiderIKTest, PinsTheLimbsTheSpeedAllows) {
  const IKCase& c = GetParam();
  bike().SetEnabled(false);  // hold the controller's values as set
  bike().speed = c.speed;
  bike().currentGear = c.gear;
  bike().Backward = c.backward;
  rider->ikActive = c.ikActive;
  // Move every grip away from where the limb rests, so a pinned limb shows.
  for (Transform* g : {rider->IKPoints.leftHand, rider->IKPoints.rightHand, rider->IKPoints.leftFoot,
                       rider->IKPoints.rightFoot})
    g->SetPosition(g->position() + Vec3{0, 0.5f, 0});
  e.Frames(1);
  EXPECT_EQ(animator->GetFloat("speed"), c.animatorSpeed);
  auto pinned = [&](AvatarIKGoal goal, Transform* grip) {
    Vec3 at = animator->EvaluateLimb(goal).position;
    Vec3 rest = animator->RestPose(goal).position;
    EXPECT_GT((grip->position() - rest).Length(), 0.4f);
    return (at - grip->position()).Length() < 1e-4f;
  };
  EXPECT_EQ(pinned(AvatarIKGoal::LeftHand, rider->IKPoints.leftHand), c.leftHand);
  EXPECT_EQ(pinned(AvatarIKGoal::RightHand, rider->IKPoints.rightHand), c.rightHand);
  EXPECT_EQ(pinned(AvatarIKGoal::LeftFoot, rider->IKPoints.leftFoot), c.leftFoot);
  EXPECT_EQ(pinned(AvatarIKGoal::RightFoot, rider->IKPoints.rightFoot), c.rightFoot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RiderIKTest,
    ::testing::Values(IKCase{"ReversingAt10", true, 10, 0, true, -10, true, false, false, false},
                      IKCase{"At20", true, 20, 1, false, 20, true, true, false, true},
                      IKCase{"At40", true, 40, 2, false, 40, true, true, true, true},
                      // gear 0 without the reverse latch is not reversing
                      IKCase{"Gear0Forward", true, 40, 0, false, 40, true, true, true, true},
                      IKCase{"IKOff", false, 40, 2, false, 40, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RiderTest, GroundFlagDropsAFifthOfASecondAfterTheRearWheelLeaves) {
  bike().SetEnabled(false);
  bike().grounded = true;
  e.Frames(1);
  ASSERT_TRUE(animator->GetBool("grounded"));
  bike().grounded = false;
  e.Seconds(0.15);
  EXPECT_TRUE(animator->GetBool("grounded"));
  e.Seconds(0.1);
  EXPECT_FALSE(animator->GetBool("grounded"));
  bike().grounded = true;
  e.Frames(1);
  EXPECT_TRUE(animator->GetBool("grounded"));
}

struct LeanCase {
  float speed;
  float right;  // animator "right" one frame after the controller's steer is 0.8
};

class RiderLeanTest : public RiderTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(RiderLeanTest, LeansWithTheSteeringOnlyAboveSpeed50) {
  bike().SetEnabled(false);
  bike().grounded = true;
  rider->grounded = true;
  rider->steer = 0.5f;
  bike().speed = GetParam().speed;
  bike().steer = 0.8f;
  e.Frames(1);
  EXPECT_NEAR(animator->GetFloat("right"), GetParam().right, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RiderLeanTest,
                         ::testing::Values(LeanCase{60, 0.8f}, LeanCase{50, 0.5f - 10.0f / 60},
                                           LeanCase{20, 0.5f - 10.0f / 60}));

}  // namespace
}  // namespace sw
