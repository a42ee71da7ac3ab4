// Rigid bodies on real Bullet: resting, kinematic, constraints, moves, forces, the centre of mass,
// and shapes that change while the game runs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"

namespace sw {
namespace {

using test::PhysicsScene;

// Reduces the difference between two rotations to one angle in degrees, whatever the axis. The
// limits in this file rely on the unit: a difference in radians could never exceed 10.
float AngleBetween(const Quat& a, const Quat& b) { return Quat::Angle(a, b); }

// A collider shape and the height at which an object carrying it must come to rest.
struct DropCase {
  const char* name;
  std::function<void(GameObject&)> shape;
  float restHeight;  // of the object's origin above the ground
};

class DropTest : public ::testing::TestWithParam<DropCase> {};

// The shape is added before the Rigidbody, and both before the first step. The longest drop here
// is 3 m and takes about 0.8 s, which leaves more than two of the three seconds for settling.
TEST_P(DropTest, ComesToRestOnTheGround) {
  PhysicsScene s;
  s.Ground();
  GameObject* go = s->CreateObject("Dropped");
  go->transform.localPosition = {0, 3, 0};
  GetParam().shape(*go);
  go->AddComponent<Rigidbody>()->SetMass(5);
  s.StepSeconds(3);
  auto* rb = go->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->position().y, GetParam().restHeight, 0.01f);
  // Dropped flat and centred, the object has no reason to drift sideways.
  EXPECT_NEAR(rb->position().x, 0, 0.01f);
  EXPECT_LT(rb->velocity().Length(), 0.01f);
}

// Fills in the eight corners of a unit cube and no triangles, which is enough for the convex
// collider it is used with. The three low bits of the index pick the signs of x, y and z: 5 is
// binary 101 and gives (0.5, -0.5, 0.5).
std::shared_ptr<CollisionMesh> Cube() {
  auto m = std::make_shared<CollisionMesh>();
  for (int i = 0; i < 8; ++i)
    m->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DropTest,
    ::testing::Values(DropCase{"Box", [](GameObject& g) { g.AddComponent<BoxCollider>(); }, 0.5f},
                      DropCase{"BoxWithCentre",
                               [](GameObject& g) {
                                 // Lifting the box by half its height puts its bottom level with
                                 // the object's origin, so the origin rests at 0.
                                 g.AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
                               },
                               0.0f},
                      DropCase{"ScaledBox",
                               [](GameObject& g) {
                                 // The object's scale must reach the collider: a unit box scaled
                                 // by 2 in height has its centre 1 above its bottom.
                                 g.transform.localScale = {1, 2, 1};
                                 g.AddComponent<BoxCollider>();
                               },
                               1.0f},
                      DropCase{"Sphere",
                               [](GameObject& g) { g.AddComponent<SphereCollider>()->radius = 0.4f; }, 0.4f},
                      DropCase{"LyingCapsule",
                               [](GameObject& g) {
                                 auto* c = g.AddComponent<CapsuleCollider>();
                                 c->radius = 0.25f;
                                 c->height = 1.5f;
                                 // Direction 0 lays the capsule along x, so it rests on its side
                                 // at its radius, 0.25. Standing up it would rest at half its
                                 // height, 0.75.
                                 c->direction = 0;
                               },
                               0.25f},
                      DropCase{"ConvexMesh",
                               [](GameObject& g) {
                                 auto* m = g.AddComponent<MeshCollider>();
                                 m->mesh = Cube();
                                 m->convex = true;
                               },
                               0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one body through its modes: held against gravity, moved by its transform, moved by
// MovePosition, then set free to fall.
TEST(BodyTest, KinematicBodiesStayWhereTheirTransformPutsThem) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* rb = s.DynamicBox("Platform", {0, 5, 0});
  rb->SetKinematic(true);
  s.StepSeconds(1);
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));

  // Moving the transform moves the body in the world.
  rb->transform().SetPosition({3, 5, 0});
  s.Steps(1);
  RaycastHit hit;
  // The ray must find the top face at the new place: the centre at 5 plus half the height of 1
  // gives 5.5.
  EXPECT_TRUE(s.world.Raycast({3, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-4f);
  // Looks for a body left behind at the old place. The ray starts at 10 and is 9 long, so it ends
  // at height 1 and cannot hit the ground instead.
  EXPECT_FALSE(s.world.Raycast({0, 10, 0}, {0, -1, 0}, 9, hit));
  // A jump by the transform is no motion; a MovePosition is.
  EXPECT_NEAR(rb->velocity().Length(), 0, 1e-3f);
  // A move of 0.04 m in a step of 0.02 s must show as 2 m/s, the speed that things touching the
  // body are to feel.
  rb->MovePosition({3.04f, 5, 0});
  s.Steps(1);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 0.05f);

  // Released, it falls from rest and lands.
  rb->SetKinematic(false);
  // The fall of 4.5 m takes just under one second, so the box has time to settle.
  s.StepSeconds(2);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
}

// The pusher goes from x = -2 to 0 in 50 moves of 0.04 m. Its front face ends at 0.5, so a box
// that started at 0 has to be shoved out of the way.
TEST(BodyTest, AKinematicBodyPushesADynamicOne) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* pusher = s.DynamicBox("Pusher", {-2, 0.5f, 0});
  pusher->SetKinematic(true);
  Rigidbody* box = s.DynamicBox("Box", {0, 0.5f, 0});
  s.Steps(5);
  for (int i = 0; i < 50; ++i) {
    // MovePosition takes effect in the next step, so each target is worked out from the position
    // the last step reached.
    pusher->MovePosition(pusher->position() + Vec3(0.04f, 0, 0));
    s.Steps(1);
  }
  EXPECT_GT(box->position().x, 0.5f);
  // A kinematic body is not slowed by what it pushes: it must arrive exactly where the moves add
  // up to.
  EXPECT_NEAR(pusher->position().x, 0, 1e-4f);
}

struct FreezeCase {
  RigidbodyConstraints constraints;
  bool turns;
};

class FreezeTest : public ::testing::TestWithParam<FreezeCase> {};

// The box starts level above a slope of 30 degrees, so it meets the slope with an edge and is set
// turning. With rotation frozen it may slide, but its angle must stay as it was.
TEST_P(FreezeTest, ABoxTumblingDownASlopeTurnsOnlyWhenFree) {
  PhysicsScene s;
  GameObject* slope = s.StaticBox("Slope", {0, 0, 0}, {20, 1, 20});
  // The slope is tilted before the first step, so the box never meets it flat.
  slope->transform.localRotation = Quat::Euler(0, 0, 30);
  Rigidbody* rb = s.DynamicBox("Box", {0, 3, 0});
  rb->SetConstraints(GetParam().constraints);
  s.StepSeconds(2);
  float angle = AngleBetween(rb->rotation(), Quat::Identity());
  if (GetParam().turns)
    EXPECT_GT(angle, 10);
  else
    EXPECT_LT(angle, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Constraints, FreezeTest,
                         ::testing::Values(FreezeCase{RigidbodyConstraints::None, true},
                                           FreezeCase{RigidbodyConstraints::FreezeRotation, false}));

// The constraint must follow the body's own z axis. Once the body heads along +x, its right axis
// lies along world z, so a lock on world z would hold pitch and let it roll, the reverse of what
// is checked at the end.
TEST(BodyTest, FreezeRotationZHoldsRollWhicheverWayTheBodyHeads) {
  PhysicsScene s;
  Rigidbody* rb = s.DynamicBox("Body", {0, 5, 0}, {0.5f, 0.5f, 2});
  rb->SetUseGravity(false);
  rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
  // With drag, the quarter turn below would fall short of 90 degrees.
  rb->SetAngularDrag(0);
  s.Steps(1);
  // Turn it to head along +x, then twist it about its own forward axis and its right axis.
  rb->SetAngularVelocity({0, 3.14159265f, 0});
  // Pi radians a second for half a second is a quarter turn, which brings forward from +z to +x.
  s.StepSeconds(0.5f);
  rb->SetAngularVelocity({0, 0, 0});
  Vec3 forward = rb->rotation() * Vec3::Forward();
  ASSERT_NEAR(forward.x, 1, 0.01f);
  for (int i = 0; i < 25; ++i) {
    // The twist about the forward axis is ten times the one about the right axis, so a lock that
    // leaked would show as roll. Both axes are taken afresh in each pass because the body pitches
    // as it goes.
    rb->AddTorque(rb->rotation() * Vec3::Forward() * 50);
    rb->AddTorque(rb->rotation() * Vec3::Right() * 5);
    s.Steps(1);
  }
  Vec3 right = rb->rotation() * Vec3::Right();
  // While the right axis stays level there is no roll, however far the body has pitched.
  EXPECT_NEAR(right.y, 0, 1e-3f) << "rolled";
  // Makes sure the constraint did not simply freeze the whole rotation.
  EXPECT_GT(std::fabs((rb->rotation() * Vec3::Forward()).y), 0.1f) << "pitch should be free";
}

// Both calls only store a target. Reading the body straight afterwards must give the old pose
// exactly, and one step later both targets must have been reached together.
TEST(BodyTest, MoveRotationAndMovePositionApplyAtTheNextStep) {
  PhysicsScene s;
  Rigidbody* rb = s.DynamicBox("Body", {0, 5, 0});
  rb->SetUseGravity(false);
  s.Steps(1);
  Quat turned = Quat::Euler(0, 90, 0);
  rb->MoveRotation(turned);
  rb->MovePosition({1, 5, 0});
  EXPECT_EQ(rb->rotation(), Quat::Identity());
  EXPECT_EQ(rb->position(), Vec3(0, 5, 0));
  s.Steps(1);
  EXPECT_LT(AngleBetween(rb->rotation(), turned), 0.01f);
  EXPECT_NEAR(rb->position().x, 1, 1e-5f);
}

// Frames go on while the time scale is 0, but no physics step may run, so position and velocity
// must stay equal to the last bit. The final step shows that the world picks up again.
TEST(BodyTest, TimeScaleZeroRunsNoStep) {
  PhysicsScene s;
  Rigidbody* rb = s.DynamicBox("Body", {0, 5, 0});
  // Gives the body some speed first; for a body at rest an unchanged velocity would prove little.
  s.Steps(3);
  Vec3 at = rb->position();
  Vec3 v = rb->velocity();
  s->time().SetTimeScale(0);
  s.Frames(60);
  EXPECT_EQ(rb->position(), at);
  EXPECT_EQ(rb->velocity(), v);
  s->time().SetTimeScale(1);
  s.Steps(1);
  EXPECT_LT(rb->position().y, at.y);
}

// A push on a ball and the exact velocities it must cause, which tells the force modes apart by
// whether mass and step length count.
struct ForceCase {
  const char* name;
  std::function<void(Rigidbody&)> apply;
  Vec3 velocity;  // after one 0.02 s step, mass 2, from rest, no gravity
  Vec3 angularVelocity;
};

class ForceTest : public ::testing::TestWithParam<ForceCase> {};

// The push is applied between two steps. The first step after it must show the full effect, and
// the second must add nothing.
TEST_P(ForceTest, ActsInTheNextStepOnly) {
  PhysicsScene s;
  GameObject* go = s->CreateObject("Ball");
  go->transform.localPosition = {0, 5, 0};
  go->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(2);
  rb->SetUseGravity(false);
  // Drag would take a little off the angular velocities, which are checked to within 1e-4.
  rb->SetAngularDrag(0);
  s.Steps(1);
  GetParam().apply(*rb);
  s.Steps(1);
  const ForceCase& c = GetParam();
  for (const auto& [got, want] :
       {std::pair{rb->velocity(), c.velocity}, {rb->angularVelocity(), c.angularVelocity}}) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
  s.Steps(1);  // cleared after the step: nothing more is added
  EXPECT_NEAR((rb->velocity() - c.velocity).Length(), 0, 1e-4f);
}

// A solid ball of mass 2 and radius 0.5 has inertia 0.2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(
        ForceCase{"Force",
                  [](Rigidbody& r) {
                    // 10 N on 2 kg is 5 m/s², and over 0.02 s that makes 0.1 m/s.
                    r.AddForce({10, 0, 0});
                  },
                  {0.1f, 0, 0},
                  {}},
        ForceCase{"ForcesAddUp",
                  [](Rigidbody& r) {
                    // Forces from several calls before one step are summed, not replaced: each
                    // call contributes 0.1 m/s along its own axis.
                    r.AddForce({10, 0, 0});
                    r.AddForce({0, 0, -10});
                  },
                  {0.1f, 0, -0.1f},
                  {}},
        ForceCase{"Acceleration",
                  [](Rigidbody& r) {
                    // Mass does not count here: 10 m/s² over 0.02 s is 0.2 m/s.
                    r.AddForce({10, 0, 0}, ForceMode::Acceleration);
                  },
                  {0.2f, 0, 0},
                  {}},
        ForceCase{"Impulse",
                  [](Rigidbody& r) {
                    // An impulse is divided by the mass but not scaled by the step: 10 / 2 = 5.
                    r.AddForce({10, 0, 0}, ForceMode::Impulse);
                  },
                  {5, 0, 0},
                  {}},
        ForceCase{"VelocityChange",
                  [](Rigidbody& r) {
                    // Neither mass nor step length counts, so the 10 arrives as it is.
                    r.AddForce({10, 0, 0}, ForceMode::VelocityChange);
                  },
                  {10, 0, 0},
                  {}},
        ForceCase{"Torque",
                  [](Rigidbody& r) {
                    // A torque of 1 on an inertia of 0.2 is 5 rad/s², and over 0.02 s that makes
                    // 0.1 rad/s.
                    r.AddTorque({0, 1, 0});
                  },
                  {},
                  {0, 0.1f, 0}},
        ForceCase{"TorqueVelocityChange",
                  [](Rigidbody& r) {
                    // Added straight to the angular velocity, without regard to inertia.
                    r.AddTorque({0, 0, 2}, ForceMode::VelocityChange);
                  },
                  {},
                  {0, 0, 2}},
        ForceCase{"AtPositionAboveTheCentre",
                  [](Rigidbody& r) {
                    // The impulse of 1 gives 1 / 2 = 0.5 m/s as if it went through the centre. Its
                    // arm of 0.5 along y adds an angular impulse of -0.5 about z, and divided by
                    // the inertia of 0.2 that is -2.5 rad/s.
                    r.AddForceAtPosition({1, 0, 0}, r.position() + Vec3(0, 0.5f, 0), ForceMode::Impulse);
                  },
                  {0.5f, 0, 0},
                  {0, 0, -2.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A jump by the transform must change the place and leave the fall going. A body that lost its
// speed would fail the velocity check at the end.
TEST(BodyTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
  PhysicsScene s;
  Rigidbody* rb = s.DynamicBox("Body", {0, 50, 0});
  s.Steps(20);
  Vec3 v = rb->velocity();
  rb->transform().SetPosition({10, 50, 0});
  s.Steps(1);
  EXPECT_NEAR(rb->position().x, 10, 1e-4f);
  // The step updates the velocity first and then moves by the new velocity. After 20 steps the
  // fall is about -3.92 m/s, the next step makes it -4.12, and the body drops 0.082 m from 50.
  EXPECT_NEAR(rb->position().y, 50 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, v.y - 9.81f * 0.02f, 1e-3f);
}

// A plank on a narrow pivot tips towards the side its centre of mass is moved to.
struct PivotCase {
  float comX;
  // With the centre of mass at -1 the other end rises, so the sign is 1; with it at 1 that end
  // sinks.
  int tipSign;  // of the change in height of the plank's +x end
};

class CentreOfMassTest : public ::testing::TestWithParam<PivotCase> {};

// The pivot's top is at 0 and the plank, 0.2 thick, starts at 0.1, so it lies on the pivot from
// the start. The pivot reaches 0.05 to each side and the centre of mass sits 1 m out, so the plank
// cannot balance.
TEST_P(CentreOfMassTest, DecidesWhichWayAPlankTipsOffAPivot) {
  PhysicsScene s;
  s.StaticBox("Pivot", {0, -0.5f, 0}, {0.1f, 1, 2});
  Rigidbody* plank = s.DynamicBox("Plank", {0, 0.1f, 0}, {4, 0.2f, 1}, 10);
  plank->SetCenterOfMass({GetParam().comX, 0, 0});
  s.Steps(2);
  float start = plank->transform().TransformPoint({2, 0, 0}).y;
  s.StepSeconds(1);
  float change = plank->transform().TransformPoint({2, 0, 0}).y - start;
  // Multiplying by the expected sign makes a tip in the right direction positive, so one check
  // serves both cases.
  EXPECT_GT(change * static_cast<float>(GetParam().tipSign), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CentreOfMassTest, ::testing::Values(PivotCase{-1, 1}, PivotCase{1, -1}));

// Sets the centre of mass in every FixedUpdate, as the drive controller does.
class CentreEveryStep : public Component {
  SW_COMPONENT(CentreEveryStep)
 public:
  Vec3 centre;
  // Runs before each physics step, so a setter that disturbed the body would do so step after
  // step.
  void FixedUpdate() override { GetComponent<Rigidbody>()->SetCenterOfMass(centre); }
};

TEST(CentreOfMassTest, SettingTheSameValueEveryStepChangesNothing) {
  // Builds a fresh world for each run. The two differ in one thing, whether the centre is set
  // again in every step, so a difference in the result can come from nothing else.
  auto run = [](bool everyStep) {
    PhysicsScene s;
    // The pivot is centred at 0.3 and the centre of mass is at 0.5, past the pivot's edge at 0.35,
    // so the plank tips and there is motion to disturb.
    s.StaticBox("Pivot", {0.3f, -0.5f, 0}, {0.1f, 1, 2});
    Rigidbody* plank = s.DynamicBox("Plank", {0, 0.1f, 0}, {4, 0.2f, 1}, 10);
    plank->SetCenterOfMass({0.5f, -0.1f, 0});
    if (everyStep) plank->gameObject().AddComponent<CentreEveryStep>()->centre = {0.5f, -0.1f, 0};
    s.StepSeconds(1.5f);
    return std::pair{plank->position(), plank->rotation()};
  };
  auto once = run(false);
  auto every = run(true);
  // Compared exactly: setting an equal value must have no effect at all, not merely a small one.
  EXPECT_EQ(once.first, every.first);
  EXPECT_EQ(once.second, every.second);
  // Two planks that never moved would also be equal, so the run has to show real motion.
  EXPECT_GT(AngleBetween(once.second, Quat::Identity()), 5) << "the plank should have tipped";
}

// Bullet places a body by its centre of mass, so the object's origin has to be worked out from it.
// If that offset were not updated along with the centre, the object would jump by about 0.45 m.
TEST(CentreOfMassTest, ChangingItKeepsTheObjectInPlace) {
  PhysicsScene s;
  Rigidbody* rb = s.DynamicBox("Body", {1, 5, 2});
  rb->SetUseGravity(false);
  // The body is turned so that an offset applied without the rotation would show up as a shift.
  rb->transform().localRotation = Quat::Euler(10, 30, 0);
  s.Steps(1);
  Vec3 at = rb->position();
  Quat turned = rb->rotation();
  rb->SetCenterOfMass({0, -0.4f, 0.2f});
  s.Steps(1);
  EXPECT_NEAR((rb->position() - at).Length(), 0, 1e-5f);
  EXPECT_LT(AngleBetween(rb->rotation(), turned), 1e-3f);
  EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.4f, 0.2f));
}

// Switches a child's collider on and off under a resting body. The parent's compound shape must
// follow each time, without the body being made anew by the test.
TEST(CompoundTest, EnablingAChildColliderAtRunTimeReshapesTheBody) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* rb = s.DynamicBox("Body", {0, 2, 0});
  GameObject* foot = s->CreateObject("Foot", &rb->transform());
  foot->transform.localPosition = {0, -0.7f, 0};
  auto* sphere = foot->AddComponent<SphereCollider>();
  sphere->radius = 0.4f;
  // Off at first, so the body must rest on its box alone, at half the box's height.
  sphere->SetEnabled(false);
  s.StepSeconds(2);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);

  sphere->SetEnabled(true);  // the foot's bottom is 1.1 below the body's origin
  // The sphere appears with its bottom 0.6 below the ground, as the body rests at 0.5. The contact
  // has to push the body up to 1.1 within this time.
  s.StepSeconds(3);
  EXPECT_NEAR(rb->position().y, 1.1f, 0.02f);
  // The foot is right under the centre, so the body stands on the one ball without tipping.
  EXPECT_LT(AngleBetween(rb->rotation(), Quat::Identity()), 1);

  sphere->SetEnabled(false);
  s.StepSeconds(2);
  // With the sphere gone the body drops back onto its box.
  EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
}

struct GroundCase {
  const char* name;
  Vec3 centre, size;
};

class BallsOnGroundTest : public ::testing::TestWithParam<GroundCase> {};

// A heavy cart that stands on four balls (a crashed vehicle on its wheels' solid colliders),
// pushed along and down, on grounds up to kilometres long: the balls stay on the ground's top.
TEST_P(BallsOnGroundTest, AHeavyCartRollsAndRestsOnItsBalls) {
  constexpr float kRadius = 0.31f;
  PhysicsScene s;
  s.StaticBox("Ground", GetParam().centre, GetParam().size);
  // The balls' centres start at 0.8 - 0.35 = 0.45, so they hang 0.14 clear of the ground and land
  // instead of starting inside it.
  Rigidbody* rb = s.DynamicBox("Cart", {0, 0.8f, 0}, {1.6f, 0.4f, 3.2f}, 1900);
  std::vector<Transform*> balls;
  for (int k = 0; k < 4; ++k) {
    GameObject* ball = s->CreateObject("Ball", &rb->transform());
    // The two bits of the index pick the side and the end: 2 gives x = -0.6 and z = 1.3.
    ball->transform.localPosition = {k & 1 ? 0.6f : -0.6f, -0.35f, k & 2 ? 1.3f : -1.3f};
    ball->AddComponent<SphereCollider>()->radius = kRadius;
    balls.push_back(&ball->transform);
  }
  s.Steps(1);
  rb->SetVelocity({0, 0, 9});
  float lowest = 1e9f;
  for (int i = 0; i < 150; ++i) {
    // Forces last one step, so this is added in each pass. It comes on top of a weight of about
    // 18,600 N and so more than doubles the load on the balls.
    rb->AddForce({0, -20000, 0});
    s.Steps(1);
    // Tracked in each step, since a ball could sink for a moment and be back up by the end.
    for (Transform* b : balls) lowest = std::min(lowest, b->position().y);
  }
  EXPECT_GT(lowest, kRadius - 0.03f) << "into the ground";
  // At the end the limit is tighter than the 0.03 allowed on the way.
  for (Transform* b : balls) EXPECT_NEAR(b->position().y, kRadius, 0.01f);
  // Lets the cart lean by no more than about 2.6 degrees.
  EXPECT_GT(rb->transform().up().y, 0.999f);
}

// The top face is at y = 0 in each; the long one is the vehicle tests' road.
INSTANTIATE_TEST_SUITE_P(Grounds, BallsOnGroundTest,
                         ::testing::Values(GroundCase{"Small", {0, -0.5f, 0}, {40, 1, 40}},
                                           GroundCase{"Wide", {0, -0.5f, 0}, {4000, 1, 4000}},
                                           GroundCase{"LongRoad", {0, -0.5f, 1000}, {400, 1, 4000}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The collider joins the world as static and must be taken over by the body added later. The exact
// height before that shows that nothing moved it; the drop of 2.5 m afterwards shows that it no
// longer counts as static.
TEST(CompoundTest, ARigidbodyAddedToAStaticColliderMakesItFall) {
  PhysicsScene s;
  s.Ground();
  GameObject* go = s.StaticBox("Crate", {0, 3, 0}, Vec3::One());
  s.StepSeconds(0.5f);
  EXPECT_EQ(go->transform.position().y, 3);
  go->AddComponent<Rigidbody>();
  s.StepSeconds(2);
  EXPECT_NEAR(go->transform.position().y, 0.5f, 0.01f);
}

// One change to a static box already in the world, and what rays must find after the next step:
// the original at the origin, and a copy at x = 4 if the change makes one.
struct PresenceCase {
  const char* name;
  std::function<GameObject*(PhysicsScene&, GameObject&)>
      change;  // returns the object expected at x = 4, or null
  bool hitAtOrigin;
};

class PresenceTest : public ::testing::TestWithParam<PresenceCase> {};

// The step before the change puts the box into the world, so each case tests a removal or a return
// and not a box that was never there. The step after it lets the world catch up.
TEST_P(PresenceTest, ObjectsLeaveAndJoinTheWorld) {
  PhysicsScene s;
  GameObject* box = s.StaticBox("Box", {0, 0, 0}, Vec3::One());
  s.Steps(1);
  GameObject* copy = GetParam().change(s, *box);
  s.Steps(1);
  RaycastHit hit;
  EXPECT_EQ(s.world.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit), GetParam().hitAtOrigin);
  bool hitCopy = s.world.Raycast({4, 5, 0}, {0, -1, 0}, 10, hit);
  EXPECT_EQ(hitCopy, copy != nullptr);
  if (hitCopy) {
    // The hit must belong to the copy's own object; a shape still tied to the original would name
    // the wrong one.
    EXPECT_EQ(&hit.collider->gameObject(), copy);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, PresenceTest,
                         ::testing::Values(PresenceCase{"Deactivated",
                                                        [](PhysicsScene&, GameObject& b) {
                                                          b.SetActive(false);
                                                          return nullptr;
                                                        },
                                                        false},
                                           PresenceCase{"Reactivated",
                                                        [](PhysicsScene&, GameObject& b) {
                                                          // Off and on again with no step between: the two
                                                          // changes must cancel out and leave the box in the
                                                          // world.
                                                          b.SetActive(false);
                                                          b.SetActive(true);
                                                          return nullptr;
                                                        },
                                                        true},
                                           PresenceCase{"Destroyed",
                                                        [](PhysicsScene& s, GameObject& b) {
                                                          s->Destroy(&b);
                                                          return nullptr;
                                                        },
                                                        false},
                                           PresenceCase{"ColliderDisabled",
                                                        [](PhysicsScene&, GameObject& b) {
                                                          // The object itself stays active, so this covers a
                                                          // collider leaving on its own.
                                                          b.GetComponent<BoxCollider>()->SetEnabled(false);
                                                          return nullptr;
                                                        },
                                                        false},
                                           PresenceCase{"Copied",
                                                        [](PhysicsScene& s, GameObject& b) {
                                                          GameObject* c = s->Instantiate(b);
                                                          // The copy is moved before the next step, so it must
                                                          // join the world here and not at the place it was
                                                          // copied from. The original must still be hit at the
                                                          // origin.
                                                          c->transform.localPosition = {4, 0, 0};
                                                          return c;
                                                        },
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copy must have a body of its own with the mass carried over. It is taken after the original
// has run for a second, so state from a live body must not be shared: the copy falls at x = 5
// while the original stays put.
TEST(BodyTest, ACopiedBodyFallsOnItsOwn) {
  PhysicsScene s;
  s.Ground();
  Rigidbody* original = s.DynamicBox("Original", {0, 0.5f, 0});
  original->SetMass(3);
  s.StepSeconds(1);
  GameObject* copy = s->Instantiate(original->gameObject());
  copy->transform.localPosition = {5, 4, 0};
  s.StepSeconds(2);
  auto* rb = copy->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
  EXPECT_EQ(rb->mass(), 3);
  EXPECT_NEAR(original->position().x, 0, 1e-3f);
}

// Uses a bare engine because PhysicsScene brings its own world. Colliders and bodies exist for
// five frames before the world does, so its constructor has to find them; otherwise the box would
// stay at height 3.
TEST(BodyTest, AWorldMadeAfterTheSceneTakesItIn) {
  test::TestEngine e;
  GameObject* ground = e->CreateObject("Ground");
  ground->transform.localPosition = {0, -0.5f, 0};
  ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
  GameObject* box = e->CreateObject("Box");
  box->transform.localPosition = {0, 3, 0};
  box->AddComponent<BoxCollider>();
  box->AddComponent<Rigidbody>();
  e.Frames(5);
  PhysicsWorld world(*e);
  e.Seconds(3);
  EXPECT_NEAR(box->transform.position().y, 0.5f, 0.01f);
}

// The inner scope ends the world while the engine and its components live on. From then on the
// components must manage without it, through running frames as well as through their own
// destruction.
TEST(BodyTest, AWorldDestroyedFirstLeavesComponentsHarmless) {
  test::TestEngine e;
  Rigidbody* rb = nullptr;
  {
    PhysicsWorld world(*e);
    GameObject* go = e->CreateObject("Body");
    go->AddComponent<BoxCollider>();
    rb = go->AddComponent<Rigidbody>();
    e.Frames(3);
    // Shows that the body was really in the world; otherwise the null check after the scope would
    // prove nothing.
    ASSERT_NE(rb->impl(), nullptr);
  }
  EXPECT_EQ(rb->impl(), nullptr);
  // The engine must let go of the world too, or the next frame would step a destroyed object.
  EXPECT_EQ(e->fixedStepSystem(), nullptr);
  e.Frames(3);  // no world: components stand still, nothing dangles
  // Destroying the body now must not try to remove it from a world that is gone.
  e->Destroy(&rb->gameObject());
  e.Frames(1);
}

}  // namespace
}  // namespace sw
