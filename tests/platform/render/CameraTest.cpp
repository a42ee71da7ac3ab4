// The matrices and the camera's mapping between the world and the screen.
#include <gtest/gtest.h>

#include "platform/math/Mat4.h"
#include "platform/render/Camera.h"
#include "platform/scene/EngineFixture.h"

namespace sw::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct Pose {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

class Mat4Test : public ::testing::TestWithParam<Pose> {};

TEST_P(Mat4Test, TrsMatchesTheTransformAndInvertsBack) {
  const Pose& p = GetParam();
  TestEngine e;
  GameObject* go = e->CreateObject("Thing");
  go->transform.localPosition = p.position;
  go->transform.localRotation = Quat::Euler(p.euler);
  go->transform.localScale = p.scale;
  Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.euler), p.scale);
  for (Vec3 local : {Vec3{1, 0, 0}, Vec3{0, 2, 0}, Vec3{-1, 0.5f, 3}}) {
    ExpectNear(m.MultiplyPoint3x4(local), go->transform.TransformPoint(local), 1e-4f, "TRS");
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(local)), local, 1e-4f, "inverse");
    ExpectNear(Mat4::Rotate(Quat::Euler(p.euler)).MultiplyVector(local), Quat::Euler(p.euler) * local, 1e-5f,
               "rotation");
  }
  EXPECT_EQ(m.Determinant3x3() < 0, p.scale.x * p.scale.y * p.scale.z < 0);
}

INSTANTIATE_TEST_SUITE_P(Poses, Mat4Test,
                         ::testing::Values(Pose{{}, {}, {1, 1, 1}}, Pose{{1, 2, 3}, {30, 45, 10}, {1, 1, 1}},
                                           Pose{{-5, 0, 8}, {0, 270, 0}, {2, 0.5f, 3}},
                                           Pose{{0, 1, 0}, {80, 10, 190}, {-1, 1, 1}}));

struct View {
  bool orthographic;
  Vec3 position;
  Vec3 euler;
};

class CameraMapping : public ::testing::TestWithParam<View> {
 protected:
  void SetUp() override {
    GameObject* go = e->CreateObject("Camera");
    go->transform.localPosition = GetParam().position;
    go->transform.localRotation = Quat::Euler(GetParam().euler);
    cam = go->AddComponent<Camera>();
    cam->orthographic = GetParam().orthographic;
    cam->fieldOfView = 50;
    cam->orthographicSize = 4;
  }
  TestEngine e;
  Camera* cam = nullptr;
};

TEST_P(CameraMapping, ScreenAndWorldRoundTrip) {
  for (Vec3 screen : {Vec3{0, 0, 1}, Vec3{640, 360, 10}, Vec3{1280, 720, 50}, Vec3{100.5f, 600.25f, 3}}) {
    Vec3 world = cam->ScreenToWorldPoint(screen);
    ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z), "screen");
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f * std::max(1.0f, screen.z),
               "world");
  }
}

TEST_P(CameraMapping, TheMatricesPutPointsWhereTheScreenMappingDoes) {
  Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const Transform& t = cam->transform();
  for (Vec3 local : {Vec3{0, 0, 5}, Vec3{1, 0.5f, 10}, Vec3{-2, -1, 30}}) {
    Vec3 world = t.TransformPoint(local);
    Vec3 ndc = viewProj.MultiplyPoint(world);
    Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * cam->pixelWidth, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * cam->pixelHeight, screen.y, 0.05f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    EXPECT_NEAR(screen.z, local.z, 1e-3f);
  }
}

TEST_P(CameraMapping, RightUpAndForwardLandWhereAPlayerSeesThem) {
  const Transform& t = cam->transform();
  Vec3 centre = cam->WorldToScreenPoint(t.position() + t.forward() * 10);
  EXPECT_NEAR(centre.x, 640, 0.01f);
  EXPECT_NEAR(centre.y, 360, 0.01f);
  EXPECT_GT(cam->WorldToScreenPoint(t.position() + t.forward() * 10 + t.right()).x, 640);
  EXPECT_GT(cam->WorldToScreenPoint(t.position() + t.forward() * 10 + t.up()).y, 360);
  CameraRay ray = cam->ScreenPointToRay({200, 500, 0});
  ExpectNear(cam->WorldToScreenPoint(ray.GetPoint(25)), {200, 500, Vec3::Dot(ray.GetPoint(25) - t.position(), t.forward())},
             0.01f, "ray");
}

INSTANTIATE_TEST_SUITE_P(Views, CameraMapping,
                         ::testing::Values(View{false, {}, {}}, View{false, {3, 2, -8}, {15, 30, 0}},
                                           View{false, {0, 10, 0}, {89, 0, 0}}, View{true, {}, {}},
                                           View{true, {-4, 6, 2}, {40, 200, 5}}));

TEST(Camera, TheMainCameraIsTheTaggedOneThatIsOn) {
  TestEngine e;
  EXPECT_EQ(Camera::Main(*e), nullptr);
  Camera* first = e->CreateObject("A")->AddComponent<Camera>();
  GameObject* tagged = e->CreateObject("B");
  tagged->tag = "MainCamera";
  Camera* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*e), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*e), first);
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(*e), nullptr);
}

}  // namespace
}  // namespace sw::test
