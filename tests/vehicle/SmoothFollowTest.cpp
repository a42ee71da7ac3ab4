// Chase camera: finding the vehicle, easing heading and height, and the drive buttons.
#include <gtest/gtest.h>

#include "core/Mathf.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitCarController.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "vehicle/KitDriveBridge.h"
#include "vehicle/SmoothFollow.h"
#include "vehicle/VehicleWorld.h"

namespace sw {
namespace {

class SmoothFollowTest : public ::testing::Test {
 protected:
  // A camera with `damping` on both rates and, unless `withPlayer` is false, a vehicle tagged
  // "Player" away from it.
  void Build(bool withPlayer, float damping) {
    e->RegisterScene("S", [=, this](Engine& en) {
      GameObject* car = en.CreateObject("Car");
      car->tag = withPlayer ? "Player" : "Untagged";
      car->transform.localPosition = {5, 1, 20};
      vehicle = &car->transform;
      GameObject* c = en.CreateObject("Camera");
      c->transform.localPosition = {0, 30, -40};
      camera = c->AddComponent<SmoothFollow>();
      camera->rotationDamping = camera->heightDamping = damping;
    });
    ASSERT_TRUE(e->LoadSceneNow("S"));
  }
  Transform& cam() { return camera->transform(); }
  float Heading() { return cam().eulerAngles().y; }

  test::TestEngine e;
  SmoothFollow* camera = nullptr;
  Transform* vehicle = nullptr;
};

struct FindCase {
  const char* name;
  bool withPlayer;
  double seconds;
  bool moved;
};

class SmoothFollowFindTest : public SmoothFollowTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(SmoothFollowFindTest, CameraMovesOnlyOnceThePlayerIsFoundAfterHalfASecond) {
  Build(GetParam().withPlayer, 2);
  e.Seconds(GetParam().seconds);
  bool moved = !(cam().position() == Vec3{0, 30, -40});
  EXPECT_EQ(moved, GetParam().moved);
  EXPECT_EQ(camera->target != nullptr, GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothFollowFindTest,
                         ::testing::Values(FindCase{"BeforeHalfASecond", true, 0.45, false},
                                           FindCase{"NoPlayer", false, 2.0, false},
                                           FindCase{"AfterHalfASecond", true, 0.55, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothFollowTest, PlayerSwitchedOnLaterIsNotFound) {
  Build(false, 2);
  e.Seconds(0.6);
  vehicle->gameObject().tag = "Player";
  e.Seconds(1.0);
  EXPECT_EQ(camera->target, nullptr);
}

struct EaseCase {
  float cameraHeading, vehicleHeading, expectHeading;
};

class SmoothFollowEaseTest : public SmoothFollowTest, public ::testing::WithParamInterface<EaseCase> {};

// Damping 2 at a frame time of 0.02 closes 4 % of the gap, along the shorter arc.
TEST_P(SmoothFollowEaseTest, OneFrameClosesFourPercentOfTheGap) {
  const EaseCase& c = GetParam();
  Build(true, 0);
  e.Seconds(0.6);  // found; with no damping it keeps its heading and height
  ASSERT_NE(camera->target, nullptr);
  camera->rotationDamping = camera->heightDamping = 2;
  cam().SetPosition({0, 20, 0});
  cam().SetRotation(Quat::Euler(0, c.cameraHeading, 0));
  vehicle->SetRotation(Quat::Euler(0, c.vehicleHeading, 0));
  e->Frame(0.02);
  EXPECT_NEAR(Mathf::DeltaAngle(c.expectHeading, Heading()), 0.0f, 1e-3f);
  // height: 20 towards 1 + 5
  EXPECT_NEAR(cam().position().y, 20 + (6 - 20) * 0.04f, 1e-4f);
  // 10 behind the vehicle along the eased heading, looking at it
  Vec3 back = Quat::Euler(0, c.expectHeading, 0) * Vec3::Forward() * 10.0f;
  EXPECT_NEAR(cam().position().x, 5 - back.x, 1e-3f);
  EXPECT_NEAR(cam().position().z, 20 - back.z, 1e-3f);
  EXPECT_NEAR(Vec3::Dot(cam().forward(), (vehicle->position() - cam().position()).Normalized()), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Headings, SmoothFollowEaseTest,
                         ::testing::Values(EaseCase{0, 100, 4}, EaseCase{350, 10, 350.8f},
                                           EaseCase{10, 350, 9.2f}, EaseCase{90, 280, 90 - 170 * 0.04f}));

// The vehicle turns about by 180 degrees through north; the camera never swings the long way.
TEST_F(SmoothFollowTest, HalfTurnIsFollowedAlongTheShorterArc) {
  Build(true, 0);
  e.Seconds(0.6);
  camera->rotationDamping = 5;
  cam().SetRotation(Quat::Euler(0, 280, 0));
  float heading = 280;
  for (int i = 0; i <= 60; ++i) {
    vehicle->SetRotation(Quat::Euler(0, 280 + 3.0f * static_cast<float>(i), 0));  // 280 -> 100 through 0
    e->Frame(0.02);
    float step = Mathf::DeltaAngle(heading, Heading());
    EXPECT_GE(step, 0.0f) << "frame " << i;
    heading = Heading();
  }
  e.Seconds(3);
  EXPECT_NEAR(Mathf::DeltaAngle(100, Heading()), 0.0f, 0.5f);
}

struct GlideCase {
  const char* name;
  bool kit;  // the racing kit's camera, else the chase camera
};

class CameraOnAGlidingBody : public ::testing::TestWithParam<GlideCase> {};

// Both chase cameras follow the body as it is drawn, between its last two physics states: at 60
// frames a second they advance the same distance every frame, although the body's physics pose
// stands still one frame in six, and they look straight at the drawn body.
TEST_P(CameraOnAGlidingBody, AdvancesEvenlyWithTheDrawnBody) {
  test::TestEngine e;
  PhysicsWorld world(*e);
  GameObject* car = e->CreateObject("Car");
  car->tag = "Player";
  car->transform.localPosition = {0, 1, 0};
  car->AddComponent<BoxCollider>();
  auto* body = car->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  GameObject* cam = e->CreateObject("Camera");
  cam->transform.localPosition = {0, 4, -8};
  if (GetParam().kit) {
    auto* kit = cam->AddComponent<KitCamera>();
    kit->target = &car->transform;
  } else {
    auto* follow = cam->AddComponent<SmoothFollow>();
    follow->rotationDamping = 3;
    follow->heightDamping = 2;
  }
  e.Seconds(0.6);  // the chase camera has found the vehicle
  const float speed = 12;
  body->SetVelocity({0, 0, speed});
  e.Frames(10);
  float lastZ = cam->transform.position().z;
  for (int i = 0; i < 60; ++i) {
    e.Frames(1);
    const float z = cam->transform.position().z;
    EXPECT_NEAR(z - lastZ, speed / 60.0f, 1e-3f) << "frame " << i;
    lastZ = z;
    Vec3 drawn;
    Quat turned;
    e->RenderPose(car->transform, drawn, turned);
    Vec3 towards = (drawn - cam->transform.position()).Normalized();
    EXPECT_NEAR(Vec3::Dot(cam->transform.forward(), towards), 1.0f, 1e-5f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraOnAGlidingBody,
                         ::testing::Values(GlideCase{"SmoothFollow", false}, GlideCase{"KitCamera", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons write the touch inputs; the controller's throttle is accelFwd unless that is 0.
TEST(SmoothFollowButtons, ForwardButtonOverridesBackUntilReleased) {
  VehicleBuildOptions touch;
  touch.controlMode = ControlMode::touch;
  test::VehicleWorld w(test::CatalogueEntry(1, 1), touch);
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  auto* follow = w.engine().CreateObject("Camera")->AddComponent<SmoothFollow>();
  w.Frames(30);
  w.bike().currentGear = 1;
  w.SetSpeed(20);  // rolling in a forward gear: no downshift and no reverse latch
  follow->BikeAccelBack(-1);
  follow->BikeAccelForward(1);
  w.Steps(1);
  EXPECT_EQ(w.bike().accel, 1.0f);
  follow->BikeAccelForward(0);
  w.Steps(1);
  EXPECT_EQ(w.bike().accel, -1.0f);

  follow->BikeSteer(0.5f);
  follow->BikeHandBrake(true);
  follow->BikeShift(true);
  w.Steps(1);
  EXPECT_NEAR(w.bike().steer, 0.07f, 1e-6f);  // towards 0.5 by at most 0.07 a step
  EXPECT_TRUE(w.bike().brake);
  EXPECT_TRUE(w.bike().shift);
}

// The racing kit's inputs reach the controller through the bridge on the vehicle.
struct BridgeCase {
  const char* name;
  ControlMode mode;
  bool writes;
};

class KitBridgeTest : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(KitBridgeTest, KitInputsDriveInTouchModeAndAReleaseStopsTheVehicleInAnyMode) {
  VehicleBuildOptions o;
  o.controlMode = GetParam().mode;
  test::VehicleWorld w(test::CatalogueEntry(1, 1), o);
  ASSERT_TRUE(w.errors.empty()) << w.errors[0];
  auto* kit = w.engine().CreateObject("KitCar")->AddComponent<KitCarController>();
  kit->motorInput = 1;
  kit->brakeInput = 0.5f;
  kit->steerInput = -0.3f;
  kit->handbrakeInput = 0.6f;
  w.Steps(2);
  BikeControl& b = w.bike();
  EXPECT_EQ(b.accelFwd, GetParam().writes ? 1.0f : 0.0f);
  EXPECT_EQ(b.accelBack, GetParam().writes ? -0.5f : 0.0f);
  EXPECT_EQ(b.steerAmount, GetParam().writes ? -0.3f : 0.0f);
  EXPECT_EQ(b.brake, GetParam().writes);
  EXPECT_TRUE(b.activeControl);

  kit->ReleaseControls();
  w.Steps(2);
  EXPECT_FALSE(b.activeControl);
  EXPECT_EQ(b.accel, 0.0f);
  EXPECT_FALSE(b.brake);
}

INSTANTIATE_TEST_SUITE_P(Modes, KitBridgeTest,
                         ::testing::Values(BridgeCase{"Touch", ControlMode::touch, true},
                                           BridgeCase{"Simple", ControlMode::simple, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitBridgeCamera, KitCameraButtonsWriteTheSameFieldsAsTheChaseCamera) {
  test::VehicleWorld w(test::CatalogueEntry(1, 1));
  auto* cam = w.engine().CreateObject("KitCam")->AddComponent<KitCamera>();
  KitDriveBridge::HookCameraButtons(*cam);
  ASSERT_TRUE(cam->CallOperation("BikeAccelForward", 0.75f));
  ASSERT_TRUE(cam->CallOperation("BikeAccelBack", -1.0f));
  ASSERT_TRUE(cam->CallOperation("BikeSteer", 0.25f));
  ASSERT_TRUE(cam->CallOperation("BikeHandBrake", true));
  ASSERT_TRUE(cam->CallOperation("BikeShift", true));
  EXPECT_EQ(w.bike().accelFwd, 0.75f);
  EXPECT_EQ(w.bike().accelBack, -1.0f);
  EXPECT_EQ(w.bike().steerAmount, 0.25f);
  EXPECT_TRUE(w.bike().brake);
  EXPECT_TRUE(w.bike().shift);
}

}  // namespace
}  // namespace sw
