// The garage camera: the orbit's pitch limits, zoom by wheel and pinch, the goal it follows,
// coasting after a release, and the switch into the camera view and the glide back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Mathf.h"
#include "garage/GarageFixture.h"

namespace sw {
namespace {

using test::GarageFixture;

Touch Finger(int id, Vec3 position, Vec3 delta, TouchPhase phase = TouchPhase::Moved) {
  Touch t;
  t.fingerId = id;
  t.position = position;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

// A garage whose orbit is on (the camera view) and settled for a few frames.
struct Orbiting : GarageFixture {
  Orbiting() {
    Click("CameraView");
    Frames(3);
  }
  void Touches(std::vector<Touch> touches) {
    e->input().SetTouches(std::move(touches));
    Frames(1);
  }
};

TEST(CameraMoveTest, PitchStaysWithinItsLimitsAndYawIsFree) {
  Orbiting g;
  EXPECT_EQ(g.orbit->distance, g.orbit->maxDistance);
  const struct {
    float dx, dy;  // one finger's move in a frame
    float pitch;
  } moves[] = {{0, -6000, 80}, {0, -6000, 80}, {0, 6000, 10}, {0, 400, 10}, {0, -800, 30}};
  for (const auto& m : moves) {
    g.Touches({Finger(0, {300, 300, 0}, {m.dx, m.dy, 0})});
    EXPECT_NEAR(g.orbit->pitch(), m.pitch, 0.5f) << m.dy;
    EXPECT_NEAR(g.camera->transform().eulerAngles().x, g.orbit->pitch(), 0.01f);
  }
  // Seven moves of 58 degrees each: more than a full turn, none of it held back.
  for (int i = 0; i < 7; ++i) {
    const float yaw = g.orbit->yaw();
    g.Touches({Finger(0, {300, 300, 0}, {1000, 0, 0})});
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, g.orbit->yaw()), 1000 * 175 * 0.02f / 60, 0.5f) << i;
  }
  EXPECT_NEAR(g.orbit->pitch(), 30, 0.5f);
}

TEST(CameraMoveTest, TheCameraFollowsItsGoalBesideTheOrbit) {
  Orbiting g;
  g.orbit->yOffset = 0.7f;
  g.target->transform.localPosition = {1, 0.5f, 2};
  g.Frames(1);
  const Quat r = Quat::Euler(g.orbit->pitch(), g.orbit->yaw(), 0);
  const Vec3 goal = Vec3{1, 0.5f, 2} + r * Vec3{0, 0, -g.orbit->distance} + Vec3{1.9f, 0.7f - 0.02f, 0.74f};
  const Vec3 at = g.camera->transform().position();
  EXPECT_NEAR(at.x, goal.x, 1e-4);
  EXPECT_NEAR(at.y, goal.y, 1e-4);
  EXPECT_NEAR(at.z, goal.z, 1e-4);
  // A follow factor below 1 goes part of the way each frame.
  g.orbit->cameraSpeed = 0;
  g.target->transform.localPosition = {5, 0.5f, 2};
  g.Frames(1);
  const Vec3 still = g.camera->transform().position();
  EXPECT_NEAR(still.x, at.x, 1e-4);
}

TEST(CameraMoveTest, TheWheelScalesTheRadiusWithinItsLimits) {
  const struct {
    float start, axis, end;
  } cases[] = {{5, 1, 10}, {6, 1, 10}, {10, 1, 10}, {8, -0.5f, 5}, {7, 0, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Orbiting g;
    g.orbit->distance = c.start;
    g.e->input().SetAxis("Mouse ScrollWheel", c.axis);
    g.Frames(1);
    g.e->input().ClearAxis("Mouse ScrollWheel");
    EXPECT_FLOAT_EQ(g.orbit->distance, c.end);
  }
  // A real wheel: five notches are half a step, for one frame only.
  Orbiting g;
  g.orbit->distance = 6;
  g.e->input().AddScrollWheel(3);
  g.e->input().AddScrollWheel(2);
  g.Frames(1);
  EXPECT_FLOAT_EQ(g.orbit->distance, 9);
  g.Frames(2);
  EXPECT_FLOAT_EQ(g.orbit->distance, 9);
  EXPECT_EQ(g.e->input().GetAxis("Mouse ScrollWheel"), 0);
}

TEST(CameraMoveTest, SpreadingTwoFingersZoomsInAndPinchingZoomsOut) {
  Orbiting g;
  g.orbit->distance = 7;
  g.Touches({Finger(0, {500, 300, 0}, {}), Finger(1, {600, 300, 0}, {})});  // the spread is known
  float before = g.orbit->distance;
  g.Touches({Finger(0, {450, 300, 0}, {-50, 0, 0}), Finger(1, {650, 300, 0}, {50, 0, 0})});
  EXPECT_LT(g.orbit->distance, before);
  before = g.orbit->distance;
  g.Touches({Finger(0, {500, 300, 0}, {50, 0, 0}), Finger(1, {600, 300, 0}, {-50, 0, 0})});
  EXPECT_GT(g.orbit->distance, before);
  // Fingers that rest change nothing.
  before = g.orbit->distance;
  g.Touches({Finger(0, {500, 300, 0}, {}, TouchPhase::Stationary), Finger(1, {600, 300, 0}, {}, TouchPhase::Stationary)});
  EXPECT_FLOAT_EQ(g.orbit->distance, before);
}

TEST(CameraMoveTest, AReleasedDragCoastsAndSlows) {
  Orbiting g;
  Input& in = g.e->input();
  const std::vector<Touch> two = {Finger(0, {500, 300, 0}, {}, TouchPhase::Stationary),
                                  Finger(1, {600, 300, 0}, {}, TouchPhase::Stationary)};
  in.SetAxis("Mouse X", 0);
  in.SetButton("Fire1", true);
  g.Touches(two);
  in.SetAxis("Mouse X", 1);
  in.SetButton("Fire1", false);
  g.Touches(two);
  in.ClearAxis("Mouse X");
  EXPECT_EQ(g.LogLines("in Down"), 1);
  EXPECT_EQ(g.LogLines("in Up"), 1);
  std::vector<float> steps;
  float yaw = g.orbit->yaw();
  for (int i = 0; i < 6; ++i) {
    g.Frames(1);
    steps.push_back(Mathf::DeltaAngle(yaw, g.orbit->yaw()));
    yaw = g.orbit->yaw();
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0) << i;  // onward, the way the drag went
    if (i > 0) {
      EXPECT_LT(steps[i], steps[i - 1]) << i;
    }
  }
  // The first drag hides the hint for good.
  EXPECT_TRUE(g.store().HasKey(keys::CamHelp2));
  EXPECT_FALSE(g.cs->HandMove->activeSelf());
}

TEST(CameraMoveTest, TheCameraViewHandsTheOrbitOverAndTheWayBackGlides) {
  GarageFixture g;
  EXPECT_TRUE(g.orbit->TouchArea);
  g.Seconds(0.6);
  EXPECT_FALSE(g.orbit->TouchArea);  // OffTouch, half a second in
  ASSERT_TRUE(g.Click("CameraView"));
  EXPECT_TRUE(g.orbit->TouchArea);
  EXPECT_FLOAT_EQ(g.camera->fieldOfView, 50);
  EXPECT_FALSE(GarageFixture::Shown(g.cs->AllUi));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->BackFromCam));
  g.Frames(2);
  g.e->input().SetTouches({Finger(0, {300, 300, 0}, {2000, -1500, 0})});
  g.Frames(1);
  const Vec3 away = g.camera->transform().position();
  const Vec3 home{2.61f, 2.08f, -6.84f};
  ASSERT_TRUE(g.Click("BackCameraView"));
  EXPECT_FALSE(g.orbit->TouchArea);
  EXPECT_TRUE(g.cs->InCamBack);
  EXPECT_FLOAT_EQ(g.camera->fieldOfView, 60);
  EXPECT_TRUE(GarageFixture::Shown(g.cs->AllUi));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->BackFromCam));
  auto off = [&](const Vec3& p) { return std::sqrt(Vec3::Dot(p - home, p - home)); };
  g.Seconds(0.5);
  const float half = off(g.camera->transform().position());
  EXPECT_LT(half, off(away) * 0.5f);
  g.Seconds(1.1);
  EXPECT_FALSE(g.cs->InCamBack);  // StopCamReset
  const Vec3 stopped = g.camera->transform().position();
  EXPECT_LT(off(stopped), 0.01f);
  EXPECT_NEAR(Mathf::DeltaAngle(g.camera->transform().localEulerAngles().x, 13.1f), 0, 0.1f);
  EXPECT_NEAR(Mathf::DeltaAngle(g.camera->transform().localEulerAngles().y, -3), 0, 0.1f);
  g.Seconds(0.5);
  EXPECT_EQ(g.camera->transform().position(), stopped);  // neither the orbit nor the glide moves it
}

TEST(CameraMoveTest, TheDragHintShowsOnTheFirstCameraViewOnly) {
  GarageFixture g;
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HandTouch));
  ASSERT_TRUE(g.Click("CameraView"));
  EXPECT_TRUE(g.store().HasKey(keys::CamHelp));
  EXPECT_TRUE(GarageFixture::Shown(g.cs->HandMove));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HandTouch));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HandBg));
  g.e->input().SetButton("Fire1", true);  // the first drag
  g.Frames(2);
  g.e->input().SetButton("Fire1", false);
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HandMove));
  ASSERT_TRUE(g.Click("BackCameraView"));
  ASSERT_TRUE(g.Click("CameraView"));
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HandMove));
  // Nor in a later visit.
  g.Enter();
  g.Click("CameraView");
  EXPECT_FALSE(GarageFixture::Shown(g.cs->HandMove));
}

TEST(CameraMoveTest, FireOneFollowsThePrimaryMouseButton) {
  GarageFixture g;
  Input& in = g.e->input();
  in.SetKey("mouse 0", true);
  g.Frames(1);
  EXPECT_TRUE(in.GetButton("Fire1"));
  EXPECT_TRUE(in.GetButtonDown("Fire1"));
  in.SetButton("Fire1", true);  // held both ways, let go of one: still held
  in.SetKey("mouse 0", false);
  g.Frames(1);
  EXPECT_TRUE(in.GetButton("Fire1"));
  EXPECT_FALSE(in.GetButtonUp("Fire1"));
  in.SetButton("Fire1", false);
  g.Frames(1);
  EXPECT_FALSE(in.GetButton("Fire1"));
  EXPECT_TRUE(in.GetButtonUp("Fire1"));
}

}  // namespace
}  // namespace sw
