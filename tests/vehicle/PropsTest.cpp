// Course props: the swinging and spinning mover, the fading light, the free-look limits, the
// object that freezes on the base, and the switch reached through the stored "Bow" index.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Mathf.h"
#include "core/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/scene/EngineFixture.h"
#include "vehicle/CollideOfObj.h"
#include "vehicle/MouseLook.h"
#include "vehicle/MoverRotator.h"
#include "vehicle/RearLookAt.h"
#include "vehicle/csLightIntancityControl.h"

namespace sw {
namespace {

// Each test builds its props in an engine of its own, moves time on by chosen frames or calls a
// method directly, then compares the pose, light intensity or active flags with values worked out
// by hand. Make covers the tests that need a single component under test: it loads a one-prop
// scene and returns the component. Fields the component reads as it wakes must be set in the setup
// callback. The falling-crate test registers its own scene, because it needs a trigger zone and a
// physics world as well.
constexpr float kPi = std::numbers::pi_v<float>;

// Builds one object in a scene of its own and hands it to `setup` before the scene wakes.
template <class T>
T* Make(test::TestEngine& e, std::function<void(GameObject&, T&)> setup = {}) {
  T* made = nullptr;
  // The builder captures `made` and `setup` by reference, so scene "S" must not be loaded again
  // once Make has returned. The component lives in the engine's scene, so the returned pointer is
  // good only while `e` is.
  e->RegisterScene("S", [&](Engine& en) {
    GameObject* go = en.CreateObject("Prop");
    made = go->AddComponent<T>();
    if (setup) setup(*go, *made);
  });
  // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns void.
  EXPECT_TRUE(e->LoadSceneNow("S"));
  return made;
}

// Frames of pi / 100 s: the swing's period is pi, so frame counts map onto phases.
struct SwingCase {
  int frames;
  float x;  // start at 0, endPos at 10
};

class MoverSwingTest : public ::testing::TestWithParam<SwingCase> {};

// The expected x is 10 * (cos(2t) + 1) / 2 with t = frames * pi / 100. At 25 frames t is pi / 4
// and the cosine is 0, giving 5; at 50 it is -1, giving 0; at 100 it is 1 again, giving 10.
TEST_P(MoverSwingTest, StartsAtTheEndPointAndIsBackThereEveryPiSeconds) {
  test::TestEngine e;
  auto* m = Make<MoverRotator>(e, [&](GameObject&, MoverRotator& mr) {
    mr.isMovable = true;
    mr.moveSpeed = 1;
    GameObject* end = e->CreateObject("End");
    end->transform.localPosition = {10, 0, 0};
    mr.endPos = &end->transform;
  });
  for (int i = 0; i < GetParam().frames; ++i) e->Frame(kPi / 100);
  EXPECT_NEAR(m->transform().position().x, GetParam().x, 2e-3f);
  EXPECT_EQ(m->transform().position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Phases, MoverSwingTest,
                         ::testing::Values(SwingCase{1, 10 * (std::cos(2 * kPi / 100) + 1) / 2},
                                           SwingCase{25, 5}, SwingCase{50, 0}, SwingCase{100, 10},
                                           SwingCase{150, 0}, SwingCase{200, 10}));

struct SpinCase {
  rotDirection dir;
  Vec3 angles;  // after one second at rotateSpeed 1
};

class MoverSpinTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(MoverSpinTest, SpinsTenDegreesASecondAboutItsAxis) {
  test::TestEngine e;
  auto* m = Make<MoverRotator>(e, [](GameObject&, MoverRotator& mr) {
    mr.isRotate = true;
    mr.rotateSpeed = 1;
    mr.RotationDir = GetParam().dir;
  });
  // 50 frames of 0.02 s make the one second that the expected angles are stated for.
  for (int i = 0; i < 50; ++i) e->Frame(0.02);
  Vec3 a = m->transform().localEulerAngles();
  // DeltaAngle compares around the circle, so an angle read back as 350 still matches an expected
  // -10.
  EXPECT_NEAR(Mathf::DeltaAngle(a.x, GetParam().angles.x), 0, 1e-2f);
  EXPECT_NEAR(Mathf::DeltaAngle(a.y, GetParam().angles.y), 0, 1e-2f);
  EXPECT_NEAR(Mathf::DeltaAngle(a.z, GetParam().angles.z), 0, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Directions, MoverSpinTest,
                         ::testing::Values(SpinCase{rotDirection::Forward, {0, 0, 10}},
                                           SpinCase{rotDirection::BackWard, {0, 0, -10}},
                                           SpinCase{rotDirection::Left, {-10, 0, 0}},
                                           SpinCase{rotDirection::Right, {10, 0, 0}},
                                           SpinCase{rotDirection::Up, {0, 10, 0}}));

struct FadeCase {
  double seconds;
  float low, high;  // intensity within
};

class LightFadeTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(LightFadeTest, KeepsItsIntensityForHalfASecondThenFadesToZeroInTwo) {
  test::TestEngine e;
  auto* c = Make<csLightIntancityControl>(e, [](GameObject& go, csLightIntancityControl& lc) {
    lc._light = go.AddComponent<Light>();
    lc._light->intensity = 2;
  });
  e.Seconds(GetParam().seconds);
  EXPECT_GE(c->_light->intensity, GetParam().low);
  EXPECT_LE(c->_light->intensity, GetParam().high);
}

// The 2.55 s and 6 s cases demand exactly 0, so the fade has to stop there and not run on into
// negative intensity.
INSTANTIATE_TEST_SUITE_P(Times, LightFadeTest,
                         ::testing::Values(FadeCase{0.45, 2, 2}, FadeCase{1.5, 0.95f, 1.05f},
                                           FadeCase{2.45, 0.01f, 0.1f}, FadeCase{2.55, 0, 0},
                                           FadeCase{6, 0, 0}));

// Starting at (10, 30, 0): heading limits -20..80, pitch input -40..30.
struct LookCase {
  const char* name;
  float mouseX, mouseY;
  Vec3 angles;
};

class MouseLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(MouseLookTest, TurnsWhileFire1IsHeldWithinLimitsAroundItsStart) {
  test::TestEngine e;
  auto* m = Make<MouseLook>(e, [](GameObject& go, MouseLook&) {
    go.transform.SetLocalEulerAngles({10, 30, 0});
  });
  e.Frames(1);
  // The heading limits are the starting 30 plus and minus 50. The pitch limits apply to the input,
  // whose sign is flipped on the transform: input 30 shows as x = -30, and input -40 as x = 40.
  EXPECT_NEAR(m->minimumX, -20, 1e-3f);
  EXPECT_NEAR(m->maximumX, 80, 1e-3f);
  EXPECT_NEAR(m->minimumY, -40, 1e-3f);
  EXPECT_NEAR(m->maximumY, 30, 1e-3f);
  // The axes are set before the button, so the first 30 frames show that mouse movement alone does
  // not turn the view.
  e->input().SetAxis("Mouse X", GetParam().mouseX);
  e->input().SetAxis("Mouse Y", GetParam().mouseY);
  e.Frames(30);  // not held: the view stays
  EXPECT_NEAR(m->transform().localEulerAngles().y, 30, 1e-3f);
  e->input().SetButton("Fire1", true);
  e.Frames(1);  // the press itself faces (0, 90, 0)
  // 90 lies outside the -20..80 heading limits, so the press frame is not clamped; the frames
  // after it bring the heading back within them.
  EXPECT_NEAR(m->transform().localEulerAngles().y, 90, 1e-3f);
  e.Frames(30);
  Vec3 a = m->transform().localEulerAngles();
  EXPECT_NEAR(Mathf::DeltaAngle(a.x, GetParam().angles.x), 0, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(a.y, GetParam().angles.y), 0, 1e-3f);
  EXPECT_NEAR(a.z, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Limits, MouseLookTest,
                         ::testing::Values(LookCase{"RightAndDown", 1, 1, {-30, 80, 0}},
                                           // past 0 the heading reads 340, and still stops at -20
                                           LookCase{"LeftAndUp", -1, -1, {40, -20, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseLookBow, LateSwitchesTheGreatGrandchildOfTheStoredIndex) {
  test::TestEngine e;
  GameObject* target = nullptr;
  GameObject* other = nullptr;
  auto* m = Make<MouseLook>(e, [&](GameObject& go, MouseLook&) {
    for (const char* bow : {"Bow0", "Bow1"}) {
      GameObject* c = e->CreateObject(bow, &go.transform);
      GameObject* g = e->CreateObject("Grip", &c->transform);
      // The walk goes from the prop to the child at the stored index, then to the first child
      // twice, so the leaf must sit exactly three levels down. The first pass fills `target` and
      // the second `other`.
      GameObject* leaf = e->CreateObject("Arrow", &g->transform);
      (target ? other : target) = leaf;
    }
  });
  // Nothing has been stored yet, and the index then counts as 0. Late2 switches the leaf off and
  // Late switches it on.
  m->Late2();
  EXPECT_FALSE(target->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  m->Late();
  EXPECT_TRUE(target->activeSelf());
  // The index is read again on each call, so a value stored after the scene woke still takes
  // effect.
  e->store().SetInt(keys::Bow, 1);
  m->Late2();
  EXPECT_FALSE(other->activeSelf());
  e->store().SetInt(keys::Bow, 7);  // no such child: nothing happens
  // `other` is off at this point, so a Late that fell back to the previous index 1 would switch it
  // on and fail the check below.
  m->Late();
  EXPECT_FALSE(other->activeSelf());
}

TEST(RearLookAtTest, FacesAlongItsOffsetFromTheTarget) {
  test::TestEngine e;
  auto* r = Make<RearLookAt>(e, [&](GameObject& go, RearLookAt& rl) {
    go.transform.localPosition = {0, 0, 5};
    rl.target = &e->CreateObject("Target")->transform;
    rl.target->localPosition = {5, 0, 5};
  });
  e.Frames(1);  // offset (-5, 0, 0): faces -x
  EXPECT_NEAR(Vec3::Dot(r->transform().forward(), {-1, 0, 0}), 1.0f, 1e-5f);
  // `position` is added to the offset: (0, 0, 5) - (5, 0, 5) + (0, 0, 10) = (-5, 0, 10).
  r->position = {0, 0, 10};  // (-5, 0, 10)
  e.Frames(1);
  EXPECT_NEAR(Vec3::Dot(r->transform().forward(), Vec3{-5, 0, 10}.Normalized()), 1.0f, 1e-5f);
}

// A falling animated object passes a trigger tagged `tag` on its way down.
class CollideOfObjTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(CollideOfObjTest, FallingThroughTheBaseStopsTheAnimator) {
  test::TestEngine e;
  PhysicsWorld physics(*e);  // declared after the engine: it goes first, then the objects
  Animator* animator = nullptr;
  e->RegisterScene("S", [&](Engine& en) {
    GameObject* zone = en.CreateObject("Zone");
    zone->tag = GetParam().first;
    auto* trigger = zone->AddComponent<BoxCollider>();
    // As a trigger the zone reports the contact without holding the crate up, which lets it fall
    // on below -1.
    trigger->isTrigger = true;
    trigger->size = {4, 1, 4};
    GameObject* go = en.CreateObject("Crate");
    go->transform.localPosition = {0, 3, 0};
    go->AddComponent<Rigidbody>();
    go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    animator = go->AddComponent<Animator>();
    go->AddComponent<CollideOfObj>();
  });
  ASSERT_TRUE(e->LoadSceneNow("S"));
  // With normal gravity the crate drops about 0.44 in 0.3 s, so its underside is near 2.3, well
  // above the zone's top at 0.5.
  e.Seconds(0.3);
  EXPECT_TRUE(animator->enabled());  // still above the zone
  e.Seconds(1.2);
  EXPECT_LT(animator->transform().position().y, -1.0f);  // fell through it
  EXPECT_EQ(animator->enabled(), !GetParam().second);
}

// "Ground" is the control case: the same fall through the same zone leaves the animator running,
// so it is the tag that decides.
INSTANTIATE_TEST_SUITE_P(Tags, CollideOfObjTest,
                         ::testing::Values(std::pair{"Base", true}, std::pair{"Ground", false}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace sw
