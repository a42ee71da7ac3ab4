// Animator parameters, the IK pass and where it sits in the frame, and the limb blend.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/scene/EngineFixture.h"

namespace sw {
namespace {

// The log of the test now running. The engine builds the riders, so they reach the fixture's log
// through this pointer. They write through it unchecked, so frames may run only between SetUp and
// TearDown.
std::vector<std::string>* gLog = nullptr;

// Notes its Update and its IK callback, and may act inside the pass.
class Rider : public Component, public AnimatorIKListener {
  SW_COMPONENT(Rider)
 public:
  // Empty means the pass is only logged. A test assigns it to set goals from inside the pass, and
  // clears it again to get a pass that sets none.
  std::function<void(Animator&)> onIK;
  void Update() override { gLog->push_back(gameObject().name + ":Update"); }
  void OnAnimatorIK(Animator& a) override {
    gLog->push_back(gameObject().name + ":IK");
    if (onIK) onIK(a);
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    // The callback runs when the scene loads, and only then are the three pointers filled. Body is
    // made before Other, an order the expected logs repeat.
    e->RegisterScene("S", [this](Engine& en) {
      GameObject* body = en.CreateObject("Body");
      animator = body->AddComponent<Animator>();
      rider = body->AddComponent<Rider>();
      other = en.CreateObject("Other")->AddComponent<Rider>();  // no animator on its object
    });
    // A fatal failure here makes gtest skip the test body, which would otherwise use null
    // pointers.
    ASSERT_TRUE(e->LoadSceneNow("S"));
  }
  void TearDown() override { gLog = nullptr; }
  test::TestEngine e;
  std::vector<std::string> log;
  Animator* animator = nullptr;
  Rider* rider = nullptr;
  Rider* other = nullptr;
};

TEST_F(AnimatorTest, ParametersAreCreatedOnFirstSetAndFloatsAndBoolsLiveApart) {
  // Reading a parameter that was never set gives 0 or false and does not create it, as HasFloat
  // confirms afterwards.
  EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
  EXPECT_FALSE(animator->GetBool("grounded"));
  EXPECT_FALSE(animator->HasFloat("speed"));
  animator->SetFloat("speed", -10.0f);
  animator->SetBool("speed", true);
  animator->SetFloat("speed", 12.5f);
  EXPECT_EQ(animator->GetFloat("speed"), 12.5f);
  EXPECT_TRUE(animator->GetBool("speed"));
  EXPECT_TRUE(animator->HasFloat("speed"));
  EXPECT_FALSE(animator->HasFloat("Speed"));  // names are matched exactly
}

TEST_F(AnimatorTest, IKPassRunsOncePerFrameAfterUpdateOnlyForItsOwnObject) {
  // Both riders update before the pass in each frame. Other is a listener too, but with no
  // animator on its object it never logs an IK call.
  e.Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"Body:Update", "Other:Update", "Body:IK", "Body:Update",
                                           "Other:Update", "Body:IK"}));
  EXPECT_EQ(animator->ikPassCount(), 2);
}

TEST_F(AnimatorTest, DisabledAnimatorOrListenerGetsNoPass) {
  animator->SetEnabled(false);
  e.Frames(1);
  EXPECT_EQ(animator->ikPassCount(), 0);
  animator->SetEnabled(true);
  rider->SetEnabled(false);
  log.clear();
  e.Frames(1);
  // The pass still counts when its only listener is disabled; just the callback is left out.
  EXPECT_EQ(animator->ikPassCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Other:Update"}));
}

TEST_F(AnimatorTest, WeightsStayButAGoalNotSetInAPassFallsBackToTheAnimation) {
  // Off the origin, so that falling back to the animator's own place can be told from a zeroed
  // position.
  animator->transform().localPosition = {0, 1, 0};
  rider->onIK = [](Animator& a) {
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 3.0f);
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, -1.0f);
    a.SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
  };
  e.Frames(1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);  // held to 0..1
  EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0.0f);
  EXPECT_EQ(animator->EvaluateLimb(AvatarIKGoal::LeftHand).position, (Vec3{1, 2, 3}));
  // The next pass sets no goal. The weight of 1 remains, yet the limb returns to the animator at
  // (0, 1, 0) instead of keeping the old goal.
  rider->onIK = nullptr;
  e.Frames(1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
  EXPECT_EQ(animator->EvaluateLimb(AvatarIKGoal::LeftHand).position, (Vec3{0, 1, 0}));
}

struct BlendCase {
  float positionWeight;
  float rotationWeight;
  Vec3 position;
  float heading;  // of the result, degrees
};

class LimbBlendTest : public AnimatorTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(LimbBlendTest, LimbEndsUpBetweenItsBoneAndTheGoal) {
  const BlendCase& c = GetParam();
  GameObject* hand = e->CreateObject("Hand", &animator->transform());
  // Local to the animator, which is raised by 1 below, so the bone stands at (2, 1, 0) in the
  // world.
  hand->transform.localPosition = {2, 0, 0};
  animator->transform().localPosition = {0, 1, 0};
  animator->SetLimbBone(AvatarIKGoal::RightHand, &hand->transform);
  animator->SetIKPosition(AvatarIKGoal::RightHand, {2, 1, 4});
  animator->SetIKRotation(AvatarIKGoal::RightHand, Quat::Euler(0, 90, 0));
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, c.positionWeight);
  animator->SetIKRotationWeight(AvatarIKGoal::RightHand, c.rotationWeight);
  LimbPose pose = animator->EvaluateLimb(AvatarIKGoal::RightHand);
  EXPECT_NEAR(pose.position.x, c.position.x, 1e-5f);
  EXPECT_NEAR(pose.position.y, c.position.y, 1e-5f);
  EXPECT_NEAR(pose.position.z, c.position.z, 1e-5f);
  EXPECT_NEAR(pose.rotation.EulerAngles().y, c.heading, 1e-3f);
}

// The two weights act separately. In the last case a quarter of the way from z 0 to 4 gives 1,
// while half of the 90 degree turn gives 45.
INSTANTIATE_TEST_SUITE_P(Weights, LimbBlendTest,
                         ::testing::Values(BlendCase{0, 0, {2, 1, 0}, 0}, BlendCase{1, 1, {2, 1, 4}, 90},
                                           BlendCase{0.25f, 0.5f, {2, 1, 1}, 45}));

TEST_F(AnimatorTest, LimbWithoutBoneRestsAtTheAnimator) {
  animator->transform().localPosition = {5, 0, 0};
  animator->SetIKPosition(AvatarIKGoal::LeftFoot, {7, 0, 0});
  animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 0.5f);
  // With no bone the blend starts from the animator: halfway from x 5 to 7 is 6.
  EXPECT_EQ(animator->EvaluateLimb(AvatarIKGoal::LeftFoot).position, (Vec3{6, 0, 0}));
}

}  // namespace
}  // namespace sw
