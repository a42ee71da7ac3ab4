// The garage's small camera and interface helpers: TouchCamera (one- and two-finger pan, turn
// and zoom of an orthographic camera), swipeCamera (drag with mouse button 0 to pan) and
// ScaleEffectHandler (a pop-in by a scale-from tween whenever its object is shown).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Mathf.h"
#include "garage/ScaleEffectHandler.h"
#include "garage/SwipeCamera.h"
#include "garage/TouchCamera.h"
#include "platform/render/Camera.h"
#include "platform/scene/EngineFixture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widgets.h"

namespace sw {
namespace {

constexpr float kNear = 1e-3f;

Touch Finger(int id, float x, float y, TouchPhase phase = TouchPhase::Moved) {
  Touch t;
  t.fingerId = id;
  t.position = {x, y, 0};
  t.phase = phase;
  return t;
}

// An orthographic camera of size 5 on a 1280x720 target at the origin, looking along +z.
struct TouchRig {
  test::TestEngine e;
  Camera* camera = nullptr;
  TouchCamera* touch = nullptr;

  TouchRig() {
    e->RegisterScene("S", [this](Engine& en) {
      GameObject* go = en.CreateObject("OrthoCamera");
      camera = go->AddComponent<Camera>();
      camera->orthographic = true;
      camera->orthographicSize = 5;
      touch = go->AddComponent<TouchCamera>();
    });
    EXPECT_TRUE(e->LoadSceneNow("S"));
  }
  // One frame with these fingers down (none: every finger lifted).
  void Frame(std::vector<Touch> fingers) {
    e->input().SetTouches(std::move(fingers));
    e.Frames(1);
  }
  Transform& t() { return camera->transform(); }
};

struct TouchCase {
  const char* name;
  std::vector<std::vector<Touch>> frames;
  Vec3 position;      // where the camera ends
  float roll;         // its z angle in degrees, signed
  float size;         // its orthographic size
};

// Each gesture keeps the world point under the fingers under them: a drag of 72 pixels on a view
// 10 units high moves the view one unit the other way; a spread to twice the distance halves the
// size about the fingers' middle; a quarter turn of the line between the fingers turns the view.
TEST(TouchCamera, GesturesPanTurnAndZoomTheViewUnderTheFingers) {
  const TouchCase cases[] = {
      {"one finger dragged 72 px right and 36 px up",
       {{Finger(0, 600, 300)}, {Finger(0, 672, 336)}},
       {-1, -0.5f, 0}, 0, 5},
      {"the first frame of a touch only remembers it",
       {{Finger(0, 600, 300)}},
       {0, 0, 0}, 0, 5},
      {"a lift forgets the finger: the next touch starts a new drag",
       {{Finger(0, 600, 300)}, {}, {Finger(0, 900, 500)}, {Finger(0, 972, 500)}},
       {-1, 0, 0}, 0, 5},
      {"two fingers spread about the middle of the screen to twice the distance",
       {{Finger(0, 540, 360), Finger(1, 740, 360)}, {Finger(0, 440, 360), Finger(1, 840, 360)}},
       {0, 0, 0}, 0, 2.5f},
      {"two fingers pinched to half the distance",
       {{Finger(0, 440, 360), Finger(1, 840, 360)}, {Finger(0, 540, 360), Finger(1, 740, 360)}},
       {0, 0, 0}, 0, 10},
      {"two fingers turned a quarter about the middle of the screen",
       {{Finger(0, 740, 360), Finger(1, 540, 360)}, {Finger(0, 640, 460), Finger(1, 640, 260)}},
       {0, 0, 0}, -90, 5},
      {"two fingers moved together 144 px left",
       {{Finger(0, 540, 360), Finger(1, 740, 360)}, {Finger(0, 396, 360), Finger(1, 596, 360)}},
       {2, 0, 0}, 0, 5},
      {"two fingers on one spot: no turn or zoom, no broken numbers",
       {{Finger(0, 640, 360), Finger(1, 640, 360)}, {Finger(0, 640, 360), Finger(1, 640, 360)}},
       {0, 0, 0}, 0, 5},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TouchRig rig;
    for (const auto& fingers : c.frames) rig.Frame(fingers);
    const Vec3 p = rig.t().position();
    EXPECT_NEAR(p.x, c.position.x, kNear);
    EXPECT_NEAR(p.y, c.position.y, kNear);
    EXPECT_NEAR(p.z, c.position.z, kNear);
    EXPECT_NEAR(Mathf::DeltaAngle(0, rig.t().localEulerAngles().z), c.roll, 0.01f);
    EXPECT_NEAR(rig.camera->orthographicSize, c.size, kNear);
  }
}

// After a zoom the pan follows the new size: one finger's 72 px are half a unit at size 2.5.
TEST(TouchCamera, APanAfterAZoomMovesByTheZoomedSize) {
  TouchRig rig;
  rig.Frame({Finger(0, 540, 360), Finger(1, 740, 360)});
  rig.Frame({Finger(0, 440, 360), Finger(1, 840, 360)});
  ASSERT_NEAR(rig.camera->orthographicSize, 2.5f, kNear);
  rig.Frame({Finger(0, 600, 300)});
  rig.Frame({Finger(0, 672, 300)});
  EXPECT_NEAR(rig.t().position().x, -0.5f, kNear);
}

// A perspective main camera 10 m over the ground looking straight down, carrying swipeCamera.
struct SwipeRig {
  test::TestEngine e;
  swipeCamera* swipe = nullptr;
  Camera* camera = nullptr;

  SwipeRig() {
    e->RegisterScene("S", [this](Engine& en) {
      GameObject* go = en.CreateObject("MainCamera");
      go->tag = "MainCamera";
      go->transform.localPosition = {0, 10, 0};
      go->transform.localRotation = Quat::Euler(90, 0, 0);
      camera = go->AddComponent<Camera>();
      swipe = go->AddComponent<swipeCamera>();
    });
    EXPECT_TRUE(e->LoadSceneNow("S"));
  }
  void Mouse(float x, float y) { e->input().SetMousePosition({x, y, 0}); }
  void Button(bool down) { e->input().SetKey("mouse 0", down); }
  Vec3 Position() { return swipe->transform().position(); }
};

// The world point grabbed stays under the pointer: the camera's goal is its start less the
// pointer's move on the ground plane, and it gets there at `speed` metres a second, going on
// after the button is let go, then stops.
TEST(SwipeCamera, TheCameraGoesAtItsSpeedToKeepTheGrabbedPointUnderThePointer) {
  SwipeRig rig;
  rig.Mouse(640, 360);
  rig.Button(true);
  rig.e.Frames(1);
  rig.Mouse(740, 360);
  rig.e.Frames(1);
  // 100 px of a 720 px view 60 degrees high, 10 m down.
  const float metres = 100.0f / 360.0f * 10.0f * std::tan(30.0f * 0.017453292f);
  const Vec3 goal = rig.swipe->targetPosition();
  EXPECT_NEAR(goal.x, -metres, kNear);
  EXPECT_NEAR(goal.y, 10, kNear);
  EXPECT_NEAR(goal.z, 0, kNear);
  EXPECT_TRUE(rig.swipe->moving());
  rig.Button(false);
  rig.e.Frames(15);  // a quarter of a second: half a metre at 2 m/s, the pointer let go
  EXPECT_NEAR(rig.Position().x, -2.0f * 16 / 60, 0.01f);
  EXPECT_TRUE(rig.swipe->moving());
  rig.e.Seconds(2);
  EXPECT_NEAR(rig.Position().x, goal.x, kNear);
  EXPECT_FALSE(rig.swipe->moving());
  // Without the button nothing moves it again.
  rig.Mouse(100, 100);
  rig.e.Frames(10);
  EXPECT_NEAR(rig.Position().x, goal.x, kNear);
}

// An element with an image, an animator and the pop-in, switched off until the test shows it.
struct PopRig {
  test::TestEngine e;
  GameObject* go = nullptr;
  ScaleEffectHandler* pop = nullptr;
  Animator* animator = nullptr;
  Image* image = nullptr;

  PopRig(bool stoB, bool btoS) {
    e->RegisterScene("S", [=, this](Engine& en) {
      go = en.CreateObject("Popup");
      image = go->AddComponent<Image>();
      animator = go->AddComponent<Animator>();
      pop = go->AddComponent<ScaleEffectHandler>();
      pop->myAnimator = animator;
      pop->scaleTime = 0.5f;
      pop->StoB = stoB;
      pop->BtoS = btoS;
      pop->myVectorBS = {2, 2, 2};
      go->SetActive(false);
    });
    EXPECT_TRUE(e->LoadSceneNow("S"));
    if (btoS) image->SetEnabled(false);  // the image of a BtoS element is switched on by it
  }
  float Scale() const { return go->transform.localScale.x; }
};

struct PopCase {
  const char* name;
  bool stoB, btoS;
  float firstScale;         // just after it is shown
  bool animatorWhileGrowing;
  bool imageWhileGrowing;
};

TEST(ScaleEffectHandler, ShowingTheElementGrowsItToFullSizeAndThenStartsItsAnimator) {
  const PopCase cases[] = {
      {"StoB: from nothing, the animator at the end", true, false, 0, false, true},
      {"BtoS: from myVectorBS, the animator and the image at the start", false, true, 2, true, true},
  };
  for (const PopCase& c : cases) {
    SCOPED_TRACE(c.name);
    PopRig rig(c.stoB, c.btoS);
    rig.go->SetActive(true);
    EXPECT_FALSE(rig.animator->enabled());  // held still from the moment it shows
    EXPECT_NEAR(rig.Scale(), c.firstScale, kNear);  // the tween puts it at its start at once
    rig.e.Frames(6);
    EXPECT_GT(std::fabs(rig.Scale() - 1), 0.01f) << "still growing";
    EXPECT_EQ(rig.animator->enabled(), c.animatorWhileGrowing);
    EXPECT_EQ(rig.image->enabled(), c.imageWhileGrowing);
    rig.e.Seconds(0.6);
    EXPECT_NEAR(rig.Scale(), 1, kNear);
    EXPECT_TRUE(rig.animator->enabled());
    EXPECT_TRUE(rig.image->enabled());
    EXPECT_EQ(Tween::Count(*rig.go), 0);
  }
}

// Shown again half way through, it starts over with one tween, not two fighting.
TEST(ScaleEffectHandler, ShowingItAgainMidwayStartsTheGrowthOver) {
  PopRig rig(true, false);
  rig.go->SetActive(true);
  rig.e.Seconds(0.25);
  ASSERT_GT(rig.Scale(), 0.2f);
  rig.go->SetActive(false);
  rig.go->SetActive(true);
  EXPECT_FALSE(rig.animator->enabled());
  EXPECT_NEAR(rig.Scale(), 0, kNear);
  rig.e.Frames(1);
  EXPECT_EQ(Tween::Count(*rig.go), 1);
  rig.e.Seconds(0.6);
  EXPECT_NEAR(rig.Scale(), 1, kNear);
  EXPECT_TRUE(rig.animator->enabled());
}

}  // namespace
}  // namespace sw
