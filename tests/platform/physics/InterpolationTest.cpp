// Drawing between physics steps: bodies (and what rides on them) stand between their last two
// physics states while a frame is drawn, so frames of any rate show even motion from 50 steps a
// second; placements are not smeared; game logic sees the physics state untouched; a steady
// frame drawn this way allocates nothing.
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace sw {
namespace {

using test::PhysicsScene;
using test::TwoWheeler;

// A weightless body gliding at constant velocity and turn rate, with a rider on a child object.
struct Glider {
  static constexpr float kSpeed = 12;   // m/s along x
  static constexpr float kTurn = 1.5f;  // rad/s about y

  Rigidbody* body = nullptr;
  Transform* rider = nullptr;

  static Glider Build(Engine& e, const Vec3& at) {
    Glider g;
    GameObject* root = e.CreateObject("Glider");
    root->transform.localPosition = at;
    root->AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
    g.body = root->AddComponent<Rigidbody>();
    g.body->SetUseGravity(false);
    g.body->SetAngularDrag(0);
    g.rider = &e.CreateObject("Rider", &root->transform)->transform;
    g.rider->localPosition = {0, 1, 0.5f};
    return g;
  }
  void Launch() {
    body->SetVelocity({kSpeed, 0, 0});
    body->SetAngularVelocity({0, kTurn, 0});
  }
};

// What a frame shows: the body's and the rider's world poses inside a drawing scope.
struct Drawn {
  Vec3 body, rider;
  Quat bodyRot;
};

Drawn Draw(Engine& e, const Glider& g) {
  RenderPoseScope scope(e);
  return {g.body->transform().position(), g.rider->position(), g.body->transform().rotation()};
}

struct RateCase {
  const char* name;
  double fps;
};

class EvenMotion : public ::testing::TestWithParam<RateCase> {};

// At constant speed the drawn body advances by speed / fps every frame, turning evenly, while the
// physics pose stands still on frames with no step (every sixth at 60 Hz) and jumps on the rest.
TEST_P(EvenMotion, DrawnPoseAdvancesTheSameEveryFrame) {
  const double fps = GetParam().fps;
  PhysicsScene s;
  Glider g = Glider::Build(*s, {0, 5, 0});
  s.Steps(1);  // in the world
  g.Launch();
  for (int i = 0; i < 10; ++i) s->Frame(1.0 / fps);

  const float step = static_cast<float>(Glider::kSpeed / fps);
  const float turn = static_cast<float>(Glider::kTurn / fps * 180 / 3.14159265);
  Drawn last = Draw(*s, g);
  float lastPhysics = g.body->position().x;
  int still = 0;
  const int frames = static_cast<int>(fps);  // one second
  for (int i = 0; i < frames; ++i) {
    s->Frame(1.0 / fps);
    const float physics = g.body->position().x;
    if (physics == lastPhysics) ++still;
    lastPhysics = physics;
    Drawn now = Draw(*s, g);
    ASSERT_NEAR(now.body.x - last.body.x, step, 2e-4f) << "frame " << i;
    ASSERT_NEAR(Quat::Angle(last.bodyRot, now.bodyRot), turn, 0.02f) << "frame " << i;
    // The rider rides on the drawn body, and the camera's query sees the same poses.
    ASSERT_NEAR((now.rider - (now.body + now.bodyRot * Vec3{0, 1, 0.5f})).Length(), 0, 1e-4f);
    Vec3 p;
    Quat q;
    s->RenderPose(*g.rider, p, q);
    ASSERT_NEAR((p - now.rider).Length(), 0, 1e-4f) << "frame " << i;
    // Never ahead of the physics state, and at most one step behind it.
    ASSERT_LE(now.body.x, physics + 1e-4f);
    ASSERT_GE(now.body.x, physics - Glider::kSpeed * Time::kFixedDeltaTime - 1e-4f);
    last = now;
  }
  const int steps = static_cast<int>(std::lround(frames / fps / Time::kFixedDeltaTime));
  // One step more or fewer when a step falls on the second's ends.
  EXPECT_NEAR(still, frames - steps, 1) << "frames in which the physics pose did not move";
}

INSTANTIATE_TEST_SUITE_P(Rates, EvenMotion,
                         ::testing::Values(RateCase{"At60Hz", 60}, RateCase{"At144Hz", 144},
                                           RateCase{"At75Hz", 75}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
  const char* name;
  bool kinematic;  // put down kinematic for a few frames, as a vehicle's reset does
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// A body put somewhere is drawn there at once and from there on: no frame shows it on its way.
TEST_P(Placement, IsNotSmearedFromTheOldPlace) {
  PhysicsScene s;
  Glider g = Glider::Build(*s, {0, 5, 0});
  s.Steps(1);
  g.body->SetVelocity({Glider::kSpeed, 0, 0});
  s.Frames(20);
  const Vec3 there{100, 5, 50};
  const Quat turned = Quat::Euler(0, 90, 0);
  if (GetParam().kinematic) g.body->SetKinematic(true);
  g.body->transform().SetPosition(there);
  g.body->transform().SetRotation(turned);
  Drawn now = Draw(*s, g);
  EXPECT_EQ(now.body, there) << "drawn before the next step";
  Vec3 p;
  Quat q;
  s->RenderPose(g.body->transform(), p, q);
  EXPECT_EQ(p, there);
  for (int i = 0; i < 12; ++i) {
    if (GetParam().kinematic && i == 3) g.body->SetKinematic(false);
    s.Frames(1);
    now = Draw(*s, g);
    // From the new place on along its own path: never back towards the old one.
    EXPECT_GE(now.body.x, there.x - 1e-3f) << "frame " << i;
    EXPECT_NEAR(now.body.z, there.z, 1e-3f) << "frame " << i;
    EXPECT_LT(Quat::Angle(now.bodyRot, turned), 0.01f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement,
                         ::testing::Values(PlaceCase{"ByItsTransform", false},
                                           PlaceCase{"PutDownKinematic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes down what game logic reads of a body in each phase.
class Reader : public Component {
  SW_COMPONENT(Reader)
 public:
  std::vector<float> seen;
  void FixedUpdate() override { Read(); }
  void Update() override { Read(); }
  void LateUpdate() override { Read(); }

 private:
  void Read() {
    Rigidbody& rb = *GetComponent<Rigidbody>();
    const Transform& t = transform();
    Vec3 child = t.GetChild(0)->position();
    for (float f : {t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localRotation.x,
                    t.localRotation.y, t.localRotation.z, t.localRotation.w, child.x, child.y, child.z,
                    rb.velocity().x, rb.velocity().z, rb.angularVelocity().y})
      seen.push_back(f);
  }
};

// Drives in circles on the rear wheel.
class Throttle : public Component {
  SW_COMPONENT(Throttle)
 public:
  WheelCollider* rear = nullptr;
  void FixedUpdate() override {
    rear->motorTorque = GetComponent<Rigidbody>()->velocity().Length() < 8 ? 2500.0f : 0.0f;
  }
};

// The same run drawn every frame and never drawn: components read the same values bit for bit,
// and every drawn frame leaves the transforms' own fields exactly as they were.
TEST(InterpolationTest, DrawingLeavesThePhysicsStateUntouched) {
  auto run = [](bool draw) {
    PhysicsScene s;
    s.Ground();
    TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, 0});
    v.front->steerAngle = 15;
    v.body->gameObject().AddComponent<Throttle>()->rear = v.rear;
    auto* car = v.body->gameObject().AddComponent<Reader>();
    Rigidbody* box = s.DynamicBox("Box", {3, 4, 6});
    box->SetAngularVelocity({2, 1, 0});
    s->CreateObject("Lid", &box->transform());
    auto* tumbling = box->gameObject().AddComponent<Reader>();
    for (int i = 0; i < 180; ++i) {
      s->Frame(1.0 / 60.0);
      if (!draw) continue;
      // The camera's query, then a drawn frame.
      Vec3 p;
      Quat q;
      s->RenderPose(v.rear->transform(), p, q);
      for (Transform* t : {&v.body->transform(), &box->transform()}) {
        const Vec3 position = t->localPosition;
        const Quat rotation = t->localRotation;
        { RenderPoseScope scope(*s); }
        EXPECT_EQ(std::memcmp(&position, &t->localPosition, sizeof position), 0) << "frame " << i;
        EXPECT_EQ(std::memcmp(&rotation, &t->localRotation, sizeof rotation), 0) << "frame " << i;
      }
    }
    std::vector<float> seen = car->seen;
    seen.insert(seen.end(), tumbling->seen.begin(), tumbling->seen.end());
    return seen;
  };
  std::vector<float> drawn = run(true), plain = run(false);
  ASSERT_EQ(drawn.size(), plain.size());
  EXPECT_EQ(std::memcmp(drawn.data(), plain.data(), drawn.size() * sizeof(float)), 0);
}

// Frames at 60 Hz of a driving vehicle and a gliding body, each drawn between steps and its
// camera's query made, ask the heap for nothing once warm.
TEST(InterpolationTest, SteadyInterpolatedFramesAllocateNothing) {
  PhysicsScene s;
  s.Ground();
  TwoWheeler v = TwoWheeler::Build(*s, {0, 0.7f, 0});
  v.front->steerAngle = 10;
  v.body->gameObject().AddComponent<Throttle>()->rear = v.rear;
  Glider g = Glider::Build(*s, {0, 20, 0});
  s.Steps(1);
  g.Launch();
  int moved = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      s->Frame(1.0 / 60.0);
      Vec3 p;
      Quat q;
      s->RenderPose(*g.rider, p, q);
      const Vec3 physics = g.body->position();
      RenderPoseScope scope(*s);
      if (!(g.body->position() == physics)) ++moved;
    }
  };
  frames(120);
  long before = test::AllocationCount();
  moved = 0;
  frames(120);
  EXPECT_EQ(test::AllocationCount() - before, 0);
  EXPECT_GT(moved, 90) << "the frames drew the glider between steps";
}

}  // namespace
}  // namespace sw
