// The wheel model on a two-wheel body like the player's vehicle: rest, drive, brake, steer, slip,
// air, spin, and the drive controller's own extreme values.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;
using test::TwoWheeler;

constexpr float kPi = 3.14159265358979323846f;

// Where along its travel the suspension is, from the wheel's pose.
float Compression(const WheelCollider& w) {
  Vec3 centre;
  Quat rotation;
  w.GetWorldPose(centre, rotation);
  Vec3 up = w.attachedRigidbody()->rotation() * Vec3::Up();
  return w.suspensionDistance - Vec3::Dot(w.transform().position() - centre, up);
}

struct Drive : PhysicsScene {
  TwoWheeler v;
  explicit Drive(float stiffness = 1) {
    Ground(0, 4000);
    v = TwoWheeler::Build(**this, {0, 0.7f, 0}, stiffness);
    StepSeconds(1.5f);
  }
  float Forward() const { return Vec3::Dot(v.velocity(), v.body->rotation() * Vec3::Forward()); }
};

TEST(WheelRestTest, SettlesLevelAtTheTargetCompressionAndStaysThere) {
  Drive d;
  d.StepSeconds(1.5f);
  float highest = 0;
  for (int i = 0; i < 50; ++i) {
    d.Steps(1);
    highest = std::max(highest, std::fabs(d.v.velocity().y));
  }
  EXPECT_LT(highest, 1e-3f) << "still bouncing";
  for (WheelCollider* w : {d.v.front, d.v.rear}) {
    EXPECT_NEAR(Compression(*w), 0.5f * 0.2f, 0.005f);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->tag(), "street");
    EXPECT_NEAR(hit.force, TwoWheeler::kMass * 9.81f / 2, 15);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.forwardDir.z, 1, 1e-4f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1, 1e-4f);
  }
  EXPECT_LT(Quat::Angle(d.v.body->rotation(), Quat::Identity()), 0.1f);
  EXPECT_LT(d.v.velocity().Length(), 1e-3f);
}

struct DriveCase {
  const char* name;
  float torque;
  int direction;
};

class MotorTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(MotorTest, TorqueOnTheRearWheelDrivesTheBodyItsWay) {
  Drive d;
  d.v.rear->motorTorque = GetParam().torque;
  d.StepSeconds(3);
  float forward = d.Forward();
  EXPECT_GT(forward * static_cast<float>(GetParam().direction), 2);
  EXPECT_NEAR(d.v.body->position().x, 0, 0.05f) << "drifted sideways";
  EXPECT_LT(Quat::Angle(d.v.body->rotation(), Quat::Identity()), 1) << "turned";
  EXPECT_GT(d.v.rear->rpm() * static_cast<float>(GetParam().direction), 0);
  // The free front wheel rolls with the ground.
  float rolling = forward / d.v.front->radius * 60 / (2 * kPi);
  EXPECT_NEAR(d.v.front->rpm(), rolling, std::fabs(rolling) * 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, MotorTest,
                         ::testing::Values(DriveCase{"Forwards", 3000, 1}, DriveCase{"Backwards", -3000, -1},
                                           DriveCase{"HugeForwards", 10000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrakeTest, BrakeTorqueStopsTheVehicleAndHoldsIt) {
  Drive d;
  d.v.rear->motorTorque = 4000;
  d.StepSeconds(4);
  ASSERT_GT(d.Forward(), 5);
  d.v.rear->motorTorque = 0;
  d.v.front->brakeTorque = d.v.rear->brakeTorque = 3000;
  d.StepSeconds(3);
  EXPECT_LT(d.v.velocity().Length(), 0.05f);
  EXPECT_NEAR(d.v.rear->rpm(), 0, 1);
  Vec3 at = d.v.body->position();
  d.StepSeconds(2);
  EXPECT_LT((d.v.body->position() - at).Length(), 0.01f) << "crept";
}

TEST(BrakeTest, AHardBrakedWheelLocksAndSkids) {
  Drive d;
  d.v.rear->motorTorque = 4000;
  d.StepSeconds(4);
  d.v.rear->motorTorque = 0;
  d.v.rear->brakeTorque = 8000;
  d.Steps(25);
  WheelHit hit;
  ASSERT_TRUE(d.v.rear->GetGroundHit(hit));
  EXPECT_EQ(d.v.rear->rpm(), 0);
  EXPECT_GT(d.Forward(), 1);
  EXPECT_NEAR(hit.forwardSlip, -1, 1e-3f) << "a locked tread slides at the ground's speed";
}

struct SteerCase {
  float angle;
  int side;  // sign of the heading change and of the sideways drift
};

class SteerTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteerTest, APositiveAngleTurnsTowardsPlusX) {
  Drive d;
  d.v.rear->motorTorque = 2000;
  d.StepSeconds(2);
  d.v.rear->motorTorque = 300;
  d.v.front->steerAngle = GetParam().angle;
  d.StepSeconds(1.5f);
  float side = static_cast<float>(GetParam().side);
  EXPECT_GT(d.v.heading() * side, 20);
  EXPECT_GT(d.v.body->position().x * side, 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, SteerTest, ::testing::Values(SteerCase{15, 1}, SteerCase{-15, -1}));

TEST(SlipTest, SidewaysSlipGrowsInAHardTurn) {
  Drive d;
  d.v.rear->motorTorque = 3000;
  d.StepSeconds(3);
  WheelHit straight;
  ASSERT_TRUE(d.v.front->GetGroundHit(straight));
  EXPECT_LT(std::fabs(straight.sidewaysSlip), 0.02f);
  d.v.front->steerAngle = 30;
  float most = 0;
  for (int i = 0; i < 25; ++i) {
    d.Steps(1);
    WheelHit hit;
    ASSERT_TRUE(d.v.front->GetGroundHit(hit));
    most = std::max(most, std::fabs(hit.sidewaysSlip));
  }
  EXPECT_GT(most, 0.5f) << "the front should slide: a visible skid";
}

TEST(AirTest, ALiftedWheelReportsNoGroundAndSpinsWithItsMotor) {
  Drive d;
  d.v.body->SetKinematic(true);
  d.v.body->transform().SetPosition({0, 10, 0});
  d.Steps(1);
  d.v.front->motorTorque = 45;  // inertia 0.5 * 1000 * 0.3^2 = 45: one radian per second per second
  // Flying forwards at 5 m/s: the motor may spin the wheel up to about that speed.
  auto fly = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      d.v.body->MovePosition(d.v.body->position() + Vec3(0, 0, 0.1f));
      d.Steps(1);
    }
  };
  fly(1);
  float spinAtStart = d.v.front->rpm();
  fly(25);
  for (WheelCollider* w : {d.v.front, d.v.rear}) {
    EXPECT_FALSE(w->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w->GetGroundHit(hit));
  }
  float omega = (d.v.front->rpm() - spinAtStart) * 2 * kPi / 60;
  EXPECT_NEAR(omega, 25 * 0.02f, 1e-3f);
  // Its pose hangs the wheel at full travel below its object.
  Vec3 centre;
  Quat rotation;
  d.v.front->GetWorldPose(centre, rotation);
  EXPECT_NEAR(d.v.front->transform().position().y - centre.y, 0.2f, 1e-4f);
}

TEST(AirTest, ADisabledWheelReportsNoGround) {
  Drive d;
  ASSERT_TRUE(d.v.rear->isGrounded());
  d.v.rear->SetEnabled(false);
  WheelHit hit;
  EXPECT_FALSE(d.v.rear->isGrounded());
  EXPECT_FALSE(d.v.rear->GetGroundHit(hit));
  d.Steps(5);
  EXPECT_FALSE(d.v.rear->GetGroundHit(hit));
  d.v.rear->SetEnabled(true);
  d.Steps(1);
  EXPECT_TRUE(d.v.rear->GetGroundHit(hit));
}

TEST(SpinTest, RpmAndThePoseFollowTheWheelsTurning) {
  Drive d;
  d.v.rear->motorTorque = 2500;
  d.StepSeconds(2);
  d.v.rear->motorTorque = 0;
  Vec3 c0;
  Quat r0, r1;
  d.v.front->GetWorldPose(c0, r0);
  float rpm = d.v.front->rpm();
  d.Steps(1);
  d.v.front->GetWorldPose(c0, r1);
  // One step turns the wheel about its axle by rpm's worth of 0.02 s.
  float turned = Quat::Angle(d.v.body->rotation().Inverse() * r0, d.v.body->rotation().Inverse() * r1);
  float expected = std::fabs((rpm + d.v.front->rpm()) / 2) * 360 / 60 * 0.02f;
  EXPECT_NEAR(turned, expected, expected * 0.05f + 0.05f);
}

struct CurveCase {
  float slip, expected;
};

class FrictionCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FrictionCurveTest, RisesToTheExtremumFallsToTheAsymptoteAndStays) {
  WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
  EXPECT_NEAR(curve.Evaluate(GetParam().slip), GetParam().expected, 1e-5f);
  EXPECT_NEAR(curve.Evaluate(-GetParam().slip), GetParam().expected, 1e-5f);
}

// Stiffness 2 doubles every value; the fall is a smoothstep, 0.5 of the way at its middle.
INSTANTIATE_TEST_SUITE_P(Points, FrictionCurveTest,
                         ::testing::Values(CurveCase{0, 0}, CurveCase{0.1f, 0.5f}, CurveCase{0.2f, 1.0f},
                                           CurveCase{0.4f, 2.0f}, CurveCase{0.6f, 1.5f},
                                           CurveCase{0.8f, 1.0f}, CurveCase{3, 1.0f}, CurveCase{1e6f, 1.0f}));

TEST(FrictionCurveTest, DegenerateCurvesStayFinite) {
  for (WheelFrictionCurve c :
       {WheelFrictionCurve{0, 1, 0, 0.5f, 1}, WheelFrictionCurve{0.4f, 1, 0.4f, 0.5f, 1},
        WheelFrictionCurve{0.4f, 1, 0.2f, 0.5f, 1}})
    for (float s : {0.0f, 0.1f, 0.3f, 0.4f, 1.0f}) EXPECT_TRUE(std::isfinite(c.Evaluate(s)));
}

// The drive controller's extremes: stiffness from 0.3 to a hundred, ten thousand newton metres.
class StiffnessTest : public ::testing::TestWithParam<float> {};

TEST_P(StiffnessTest, HugeTorqueWithAnyStiffnessNeitherJittersNorExplodes) {
  Drive d(GetParam());
  d.v.rear->motorTorque = 10000;
  float lastSpeed = 0, worstBounce = 0;
  for (int i = 0; i < 150; ++i) {
    d.Steps(1);
    float speed = d.Forward();
    ASSERT_TRUE(std::isfinite(speed));
    EXPECT_GT(speed, lastSpeed - 0.01f) << "step " << i;
    lastSpeed = speed;
    worstBounce = std::max(worstBounce, std::fabs(d.v.velocity().y));
  }
  EXPECT_GT(lastSpeed, 1);
  EXPECT_LT(worstBounce, 0.05f);
  WheelHit hit;
  ASSERT_TRUE(d.v.rear->GetGroundHit(hit));
  EXPECT_LE(hit.forwardSlip, 0.05f) << "the tread outran the ground";
  // Off the throttle and onto a hard brake: the spinning wheel slows the vehicle and never throws
  // it forwards.
  d.v.rear->motorTorque = 0;
  d.v.rear->brakeTorque = 8000;
  for (int i = 0; i < 100; ++i) {
    d.Steps(1);
    float speed = d.Forward();
    EXPECT_LT(speed, lastSpeed + 0.01f) << "step " << i;
    lastSpeed = speed;
  }
}

INSTANTIATE_TEST_SUITE_P(Range, StiffnessTest, ::testing::Values(0.3f, 1.0f, 17.0f, 100.0f));

// A few lines of the drive controller's step: the motor torque as a running sum capped by the
// wanted rpm, a grip divisor easing from 0.01 to 1, engine braking while coasting, the handbrake
// on the rear wheel, steering that narrows with speed, and the roll held at zero.
class ControllerLike : public Component {
  SW_COMPONENT(ControllerLike)
 public:
  TwoWheeler* v = nullptr;
  float accel = 0, steer = 0;
  bool brake = false;
  float slip = 0.01f, wantedRpm = 0;
  void FixedUpdate() override {
    float speed = v->velocity().Length() * 5;
    wantedRpm = accel * 550 + wantedRpm * 0.9f;
    if (brake) {
      slip = speed > 1 ? 0.06f : 0.01f;
      wantedRpm = 0;
      v->rear->brakeTorque = 8000;
    } else {
      v->front->brakeTorque = v->rear->brakeTorque = accel == 0 ? 3000 : 0;
      slip += (1 - slip) * 0.02f;
    }
    v->rear->forwardFriction.stiffness = v->rear->sidewaysFriction.stiffness = 1 / slip;
    WheelCollider& rear = *v->rear;
    if (std::fabs(rear.rpm()) > std::fabs(wantedRpm) || brake || accel == 0)
      rear.motorTorque = 0;
    else
      rear.motorTorque = 650 + rear.motorTorque * 0.9f;
    v->front->steerAngle = steer * 30 / std::clamp(speed / 30, 1.0f, 30.0f);
    v->body->SetAngularDrag(10);
    Vec3 e = v->body->rotation().EulerAngles();
    v->body->MoveRotation(v->body->rotation() * Quat::Euler(0, 0, -e.z));
  }
};

TEST(ControllerLikeTest, DrivesTurnsAndStopsSensibly) {
  Drive d;
  auto* c = d.v.body->gameObject().AddComponent<ControllerLike>();
  c->v = &d.v;
  c->accel = 1;
  d.StepSeconds(6);
  float speed = d.Forward();
  EXPECT_GT(speed, 8) << "sluggish";
  EXPECT_LT(speed, 30) << "rocket";

  // Full steering input at speed: the tyres' grip decides, not the steering lock.
  c->steer = 1;
  float turned = 0, cornering = 0, worstSlip = 0;
  float heading = d.v.heading();
  for (int i = 0; i < 150; ++i) {
    d.Steps(1);
    WheelHit hit;
    ASSERT_TRUE(d.v.rear->GetGroundHit(hit)) << "hopped at step " << i;
    worstSlip = std::max(worstSlip, std::fabs(hit.sidewaysSlip));
    float now = d.v.heading(), change = now - heading;
    turned += change > 180 ? change - 360 : change < -180 ? change + 360 : change;
    heading = now;
    cornering += d.v.velocity().Length() * d.v.body->angularVelocity().y / 150;
  }
  EXPECT_GT(turned, 30) << "barely turned";
  EXPECT_GT(cornering, 0.6f * 9.81f) << "the tyres should hold more than 0.6 g";
  EXPECT_LT(cornering, 1.2f * 9.81f) << "more than the friction allows";
  EXPECT_LT(worstSlip, 0.5f) << "the rear broke away";

  c->steer = 0;
  c->accel = 0;
  c->brake = true;
  d.StepSeconds(4);
  EXPECT_LT(d.v.velocity().Length(), 0.1f);
  EXPECT_GT((d.v.body->rotation() * Vec3::Up()).y, 0.999f) << "not upright";
}

}  // namespace
}  // namespace sw
