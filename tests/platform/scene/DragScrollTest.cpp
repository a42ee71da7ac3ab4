// A strip of buttons the pointers drag and flick: a short press taps, a longer travel drags the
// strip and taps nothing, a flick coasts and stops, and the strip never leaves its limits.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/input/TouchTracker.h"
#include "platform/ui/DragScroll.h"
#include "platform/ui/Pointers.h"

namespace sw {
namespace {

class Taps : public Component {
  SW_COMPONENT(Taps)
 public:
  int taps = 0;
  static void DeclareOperations(OperationTable<Taps>& t) { t.Add("Tap", &Taps::Tap); }
  void Tap() { ++taps; }
};

// A 1000x200 surface centred on a 1280x720 target, scaled by 2 on the canvas of half size
// (640x360: half a target pixel per reference pixel, so one unit of the surface's frame is one
// target pixel); its content holds a 100x100 button at the middle.
struct StripScene {
  test::TestEngine e;
  DragScroll* scroll = nullptr;
  Button* button = nullptr;
  Taps* taps = nullptr;
  UiPointers pointers;
  TouchTracker touches;
  static constexpr int kW = 640, kH = 360;

  StripScene() {
    e->RegisterScene("S", [this](Engine& en) {
      GameObject* surface = en.CreateObject("Surface");
      surface->transform.localScale = {2, 2, 1};
      auto* plate = surface->AddComponent<Button>();
      plate->rect.sizeDelta = {500, 100, 0};
      scroll = surface->AddComponent<DragScroll>();
      GameObject* content = en.CreateObject("Content", &surface->transform);
      content->AddComponent<Image>()->rect.sizeDelta = {400, 50, 0};
      taps = content->AddComponent<Taps>();
      button = en.CreateObject("Level", &content->transform)->AddComponent<Button>();
      button->rect.sizeDelta = {50, 50, 0};
      button->onClick.emplace_back(content, "Taps", "Tap");
      scroll->content = &content->transform;
      scroll->minX = -200;
      scroll->maxX = 100;
    });
    EXPECT_TRUE(e->LoadSceneNow("S"));
  }
  float X() const { return scroll->content->localPosition.x; }
  // One frame with the mouse at (x, y) target pixels from the lower left.
  void Mouse(float x, float y, bool down) {
    e->input().SetMousePosition({x, y, 0});
    e->input().SetKey("mouse 0", down);
    e.Frames(1);
    pointers.Update(*e, kW, kH);
  }
};

TEST(DragScrollTest, AShortPressTapsTheButtonAndMovesNothing) {
  StripScene s;
  s.Mouse(320, 180, true);
  s.Mouse(324, 181, true);  // within the 12 reference pixels (6 target pixels here)
  s.Mouse(324, 181, false);
  EXPECT_EQ(s.taps->taps, 1);
  EXPECT_EQ(s.X(), 0);
}

TEST(DragScrollTest, ADragMovesTheStripWithThePointerAndTapsNothing) {
  StripScene s;
  s.Mouse(320, 180, true);
  EXPECT_TRUE(s.button->held());
  s.Mouse(340, 180, true);  // past the threshold: the drag starts from where it went down
  EXPECT_TRUE(s.scroll->dragging());
  EXPECT_FALSE(s.button->held());
  EXPECT_NEAR(s.X(), 20, 1e-3);  // one unit of the surface's frame is one target pixel here
  s.Mouse(300, 180, true);
  EXPECT_NEAR(s.X(), -20, 1e-3);
  // Lifted still over the button, after standing still: no tap and no coast.
  for (int i = 0; i < 20; ++i) s.Mouse(320, 180, true);
  s.Mouse(320, 180, false);
  EXPECT_EQ(s.taps->taps, 0);
  EXPECT_FALSE(s.scroll->dragging());
  EXPECT_FALSE(s.scroll->coasting());
  EXPECT_NEAR(s.X(), 0, 1e-3);
}

TEST(DragScrollTest, AFlickCoastsSlowsAndStops) {
  StripScene s;
  s.scroll->minX = -5000;  // far enough that the coast ends by slowing down
  s.Mouse(400, 180, true);
  for (int i = 1; i <= 4; ++i) s.Mouse(400 - 20.0f * static_cast<float>(i), 180, true);
  const float released = s.X();
  s.Mouse(320, 180, false);
  ASSERT_TRUE(s.scroll->coasting());
  EXPECT_LT(s.scroll->velocity(), -500);  // about 20 units a frame at 60 frames a second
  float last = s.X(), lastStep = 1e9f;
  int frames = 0;
  while (s.scroll->coasting() && frames < 600) {
    s.Mouse(320, 180, false);
    const float step = last - s.X();
    EXPECT_GE(step, 0);
    EXPECT_LE(step, lastStep + 1e-3f);  // slowing down
    lastStep = step;
    last = s.X();
    ++frames;
  }
  EXPECT_FALSE(s.scroll->coasting());
  EXPECT_LT(frames, 600);
  EXPECT_LT(s.X(), released - 20);
  EXPECT_GE(s.X(), s.scroll->minX);
  EXPECT_EQ(s.taps->taps, 0);
}

TEST(DragScrollTest, TheStripStaysWithinItsLimitsDraggedOrFlicked) {
  StripScene s;
  s.Mouse(100, 180, true);
  for (int i = 1; i <= 10; ++i) s.Mouse(100 + 60.0f * static_cast<float>(i), 180, true);
  EXPECT_EQ(s.X(), 100);
  s.Mouse(700, 180, false);
  for (int i = 0; i < 120; ++i) s.Mouse(700, 180, false);
  EXPECT_EQ(s.X(), 100);
  // A finger flicks the other way, hard: the coast ends at the lower limit.
  s.touches.Down(0, {540, 180, 0});
  for (int i = 1; i <= 6; ++i) {
    s.touches.Publish(s.e->input());
    s.e.Frames(1);
    s.pointers.Update(*s.e, StripScene::kW, StripScene::kH);
    s.touches.Move(0, {540 - 80.0f * static_cast<float>(i), 180, 0});
  }
  s.touches.Up(0, {60, 180, 0});
  for (int i = 0; i < 240; ++i) {
    s.touches.Publish(s.e->input());
    s.e.Frames(1);
    s.pointers.Update(*s.e, StripScene::kW, StripScene::kH);
  }
  EXPECT_EQ(s.X(), -200);
  EXPECT_FALSE(s.scroll->coasting());
  EXPECT_EQ(s.taps->taps, 0);
}

TEST(DragScrollTest, GlideToClosesOnItsTargetWithinTheLimits) {
  StripScene s;
  s.scroll->GlideTo(-500);  // past the limit: it glides to the limit
  for (int i = 0; i < 120 && s.scroll->gliding(); ++i) s.Mouse(0, 0, false);
  EXPECT_FALSE(s.scroll->gliding());
  EXPECT_EQ(s.X(), -200);
  s.scroll->JumpTo(50);
  EXPECT_EQ(s.X(), 50);
}

}  // namespace
}  // namespace sw
